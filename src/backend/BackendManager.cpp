#include "backend/BackendManager.h"

#include "backend/BackendClient.h"
#include "backend/HttpBackendClient.h"
#include "core/Clock.h"
#include "core/DeploymentSettings.h"
#include "core/Utility_Platform.h"
#include "core/Utility_Timers.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

Utility::ConditionalDebug BackendManager::DEBUG_BACKEND_MANAGER{true, "BackendManager"};

namespace {

void Debug(const std::string& message) { Utility::ConditionalDebugLog(BackendManager::DEBUG_BACKEND_MANAGER, message); }

std::unique_ptr<BackendClient> DeploymentClient() {
    std::string url = DeploymentSettings::BackendUrl();
    auto client = std::make_unique<HttpBackendClient>(url);
    // The address is a deployment setting and stays out of the log, even redacted.
    if (client->unusableReason().empty())
        Debug("Backend address configured");
    else
        Debug("Backend unavailable : " + client->unusableReason());
    return client;
}

// The server refuses longer device texts, and would refuse every login of this device;
// cut at a character boundary instead.
std::string FitDeviceText(std::string text) {
    if (text.size() <= BackendProtocol::kMaxDeviceTextLength) return text;
    size_t n = BackendProtocol::kMaxDeviceTextLength;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
    return text;
}

} // namespace

BackendManager::BackendManager() : BackendManager(DeploymentClient(), DeploymentSettings::TitleId()) {}

BackendManager::BackendManager(std::unique_ptr<BackendClient> client, std::string titleId)
    : _titleId(std::move(titleId)), _lastBackendRefreshRcvd(Utility_Timers::TimeNow()), _client(std::move(client)) {
    _registered = ManagerInstance<BackendManager>::Register(this, "BackendManager recreation attempt");
}

BackendManager::~BackendManager() {
    // Answers still outstanding are dropped with the client, before anything else goes.
    _client.reset();
    ManagerInstance<BackendManager>::Unregister(this, "BackendManager");
}

void BackendManager::Update() {
    // A duplicate is being removed by its owner: it must not run a second login loop.
    if (!_registered) return;
    // Answers first: an exchange started in this frame is answered in a later one.
    if (_client) _client->Poll();
    if (_loopState == LoginLoopState::eNotStarted) KeepTryingToLogin();
    AdvanceLoginLoop();
}

bool BackendManager::keepTryingToLoginRunning() const {
    return _loopState != LoginLoopState::eNotStarted && _loopState != LoginLoopState::eDone;
}

void BackendManager::KeepTryingToLogin() {
    if (keepTryingToLoginRunning()) return;
    _loopState = LoginLoopState::eWaitingForLoad;
    AdvanceLoginLoop();
}

// The login loop as a state machine, moved on once per frame: wait for the save; then,
// until logged in, one attempt followed by a 60-second wait.
void BackendManager::AdvanceLoginLoop() {
    for (;;) {
        switch (_loopState) {
            case LoginLoopState::eNotStarted:
            case LoginLoopState::eDone:
                return;
            case LoginLoopState::eWaitingForLoad:
                // The device identifier lives in the save: never log in before it is read.
                if (!UserDataManager::FinishedInitialLoad()) return;
                _loopState = LoginLoopState::eCheck;
                break;
            case LoginLoopState::eCheck:
                if (_loggedIn) {
                    _loopState = LoginLoopState::eDone;
                    return;
                }
                RequestLogin();
                _loopState = LoginLoopState::eAttempting;
                break;
            case LoginLoopState::eAttempting:
                if (_loginInProgress) return;
                _retryAtSeconds = Clock::Get().SteadySeconds() + kLoginRetrySeconds;
                _loopState = LoginLoopState::eWaitingToRetry;
                return;
            case LoginLoopState::eWaitingToRetry:
                if (Clock::Get().SteadySeconds() < _retryAtSeconds) return;
                _loopState = LoginLoopState::eCheck;
                break;
        }
    }
}

void BackendManager::RequestLogin() {
    if (_loginInProgress) return;
    if (!_client) {
        Debug("Error logging in player with custom ID : no backend client");
        return;
    }
    // Before the load the store is empty: its device identity would be a throwaway one, and
    // the answer would be merged into the loaded save as if it were this device's.
    if (!UserDataManager::FinishedInitialLoad()) {
        Debug("Error logging in player with custom ID : the save has not loaded yet");
        return;
    }

    BackendLoginRequest request;
    request.titleId = _titleId;
    request.deviceId = Utility_Platform::GetPlatformId();
    if (request.deviceId.empty()) {
        // The platform's identity comes from the store; read it there when no one has
        // connected the two.
        if (UserData* store = UserDataManager::UserDataInstance()) request.deviceId = store->local_BackendIdentityKey();
    }
    request.createAccount = true;
    request.os = FitDeviceText(Utility_Platform::GetPlatformOS());
    request.deviceModel = FitDeviceText(Utility_Platform::GetDeviceModel());
    request.titleDataKeys = {kBACKEND_PrivacyPolicyURLKey, kBACKEND_TermsOfServiceURLKey, kBACKEND_faqURLKey,
                             kBACKEND_HighestVersionKey, kBACKEND_MinAllowedVersionKey};
    request.readOnlyDataKeys = {kBACKEND_EmergencyGrantKey};

    Debug("RequestLogin : start");
    Debug("RequestLogin : TitleId : " + request.titleId);
    Debug("RequestLogin : CustomId : " + request.deviceId);
    Debug("RequestLogin : CreateAccount : True");
    Debug("RequestLogin : OS : " + request.os);
    Debug("RequestLogin : DeviceModel : " + request.deviceModel);

    _loginInProgress = true;
    _client->LoginWithDeviceId(
        request,
        [this](const BackendLoginResult& result) {
            _backendId = result.playerId;
            Debug("Logged in player with backend ID : " + _backendId);
            Debug(result.newlyCreated ? "(new account)" : "(existing account)");
            if (UserDataManager* udm = UserDataManager::Instance()) {
                BackendLoginPayload payload = ToLoginPayload(result.info);
                udm->UpdateDataForBackendLoginResult(_backendId, &payload);
            } else {
                Utility::DebugWarning("BackendManager", "login answer arrived with no user data manager; not merged");
            }
            BackendRefreshRcvd();
            _loggedIn = true;
            FinishLogin();
        },
        [this](const BackendError& error) {
            NoteLoginFailure(error.errorMessage);
            FinishLogin();
        });
}

void BackendManager::NoteLoginFailure(const std::string& message) {
    Debug("Error logging in player with custom ID : " + message);
    // Once per run is enough for the log; the game carries on offline and keeps trying.
    if (!_warnedAboutFailure) {
        _warnedAboutFailure = true;
        Utility::DebugWarning("BackendManager", "login failed, playing offline and retrying every " +
                                                    std::to_string(int(kLoginRetrySeconds)) + " seconds: " + message);
    }
}

void BackendManager::FinishLogin() {
    _loginInProgress = false;
    Debug("RequestLogin : end");
}

void BackendManager::ConsiderRefresh() {
    if (!_loggedIn || _loginInProgress) return;
    if (Utility_Timers::DeltaSinceTime(_lastBackendRefreshRcvd) > timeBetweenRefreshRequests()) RequestRefresh();
}

void BackendManager::RequestRefresh() {
    if (_refreshInProgress || !_client) return;
    Debug("RequestRefresh : start");
    _refreshInProgress = true;
    _client->GetTitleData(
        _titleId,
        [this](const BackendTitleData& titleData) {
            if (UserDataManager* udm = UserDataManager::Instance()) {
                udm->UpdateDataForBackendTitleDataResult(&titleData);
            } else {
                Utility::DebugWarning("BackendManager", "title data arrived with no user data manager; not merged");
            }
            BackendRefreshRcvd();
            _refreshInProgress = false;
            Debug("RequestRefresh : end");
        },
        [this](const BackendError& error) {
            Debug("Error refreshing title data : " + error.errorMessage);
            _refreshInProgress = false;
            Debug("RequestRefresh : end");
        });
}

void BackendManager::OnApplicationPause(bool paused) {
    if (!paused) ConsiderRefresh();
}

void BackendManager::BackendRefreshRcvd() { _lastBackendRefreshRcvd = Utility_Timers::TimeNow(); }

BackendLoginPayload BackendManager::ToLoginPayload(const BackendCombinedInfo& info) {
    BackendLoginPayload payload;
    payload.titleData = info.titleData;
    BackendTextMap playerData, readOnly;
    for (const auto& [k, v] : info.playerData) playerData[k] = v.Value;
    for (const auto& [k, v] : info.readOnlyData) readOnly[k] = v.Value;
    payload.playerData = std::move(playerData);
    payload.readOnlyPlayerData = std::move(readOnly);
    return payload;
}

} // namespace korvane
