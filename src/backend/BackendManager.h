#pragma once
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "core/ManagerInstance.h"
#include "core/Utility.h"

namespace korvane {

class BackendClient;
struct BackendCombinedInfo;
struct BackendLoginPayload;

// Logs in to the backend in the background once the save has loaded, and retries every
// minute until it succeeds; its answers only update values of the store. The game plays
// the same with or without it. Driven by Update(), once per frame, on the main thread.
class BackendManager {
public:
    static Utility::ConditionalDebug DEBUG_BACKEND_MANAGER;

    static constexpr const char* kBACKEND_PrivacyPolicyURLKey = "privacyPolicyURL";
    static constexpr const char* kBACKEND_TermsOfServiceURLKey = "termsOfServiceURL";
    static constexpr const char* kBACKEND_faqURLKey = "faqURL";
    static constexpr const char* kBACKEND_HighestVersionKey = "clientVersionCurrentHighestAndroid";
    static constexpr const char* kBACKEND_MinAllowedVersionKey = "clientVersionCurrentMinimumAndroid";
    static constexpr const char* kBACKEND_EmergencyGrantKey = "csSupplyGrant";

    static TimeSpan timeBetweenRefreshRequests() { return TimeSpan::FromMinutes(10); }
    // The wait after each login attempt before the next check.
    static constexpr double kLoginRetrySeconds = 60.0;

    // The deployment's backend (KORVANE_BACKEND_URL, KORVANE_TITLE_ID); with no address every
    // attempt fails at once and is retried as usual.
    BackendManager();
    BackendManager(std::unique_ptr<BackendClient> client, std::string titleId);
    ~BackendManager();
    BackendManager(const BackendManager&) = delete;
    BackendManager& operator=(const BackendManager&) = delete;

    static BackendManager* Instance() { return ManagerInstance<BackendManager>::Instance(); }
    bool registered() const { return _registered; }

    const std::string& backendId() const { return _backendId; }
    bool loggedIn() const { return _loggedIn; }
    DateTime lastBackendRefreshRcvd() const { return _lastBackendRefreshRcvd; }

    // Per frame: delivers the answers that arrived, then moves the login loop on. The first
    // call starts the login loop.
    void Update();

    // The login loop; starting it again while it runs does nothing.
    void KeepTryingToLogin();
    // One login attempt, unless one is outstanding; loginRequestInProgress() says when done.
    void RequestLogin();
    // A refresh of the title data when one is due (logged in, no login outstanding, and
    // more than timeBetweenRefreshRequests since the last answer).
    void ConsiderRefresh();
    // One refresh, unless one is outstanding; refreshRequestInProgress() says when done.
    void RequestRefresh();
    void BackendRefreshRcvd();
    // The return from the background is when fresh title data is worth asking for.
    void OnApplicationPause(bool paused);

    bool loginRequestInProgress() const { return _loginInProgress; }
    bool refreshRequestInProgress() const { return _refreshInProgress; }
    bool keepTryingToLoginRunning() const;

    // The store's form of a login's combined information.
    static BackendLoginPayload ToLoginPayload(const BackendCombinedInfo& info);

private:
    enum class LoginLoopState { eNotStarted, eWaitingForLoad, eCheck, eAttempting, eWaitingToRetry, eDone };

    void AdvanceLoginLoop();
    void FinishLogin();
    void NoteLoginFailure(const std::string& message);

    bool _registered = false;
    std::string _titleId;
    std::string _backendId;
    bool _loggedIn = false;
    DateTime _lastBackendRefreshRcvd;
    bool _loginInProgress = false;
    bool _refreshInProgress = false;
    LoginLoopState _loopState = LoginLoopState::eNotStarted;
    double _retryAtSeconds = 0.0;
    bool _warnedAboutFailure = false;
    // Last, so it goes first: no answer can arrive into a half-destroyed manager.
    std::unique_ptr<BackendClient> _client;
};

} // namespace korvane
