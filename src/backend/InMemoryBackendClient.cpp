/*
 * Answers logins and title data requests from a shared in-memory service instead of a network.
 * Each request is logged in the service at once, then queued as a closure with a countdown. Poll()
 * lowers the countdowns and runs the closures that reach zero, which call back with a result or an
 * error, so nothing arrives unless the owner keeps calling Poll().
 */
#include "backend/InMemoryBackendClient.h"

namespace korvane {

// A null service is replaced by a new empty one, so the other methods can use _service without
// checking it.
InMemoryBackendClient::InMemoryBackendClient(std::shared_ptr<InMemoryBackendService> service)
    : _service(service ? std::move(service) : std::make_shared<InMemoryBackendService>()) {}

void InMemoryBackendClient::LoginWithDeviceId(const BackendLoginRequest& request, LoginCallback onResult,
                                              ErrorCallback onError) {
    _service->loginRequests.push_back(request);
    // The answer is worked out when it is delivered, so a test may change the service
    // while the exchange is outstanding, as it could with a real server.
    auto service = _service;
    _pending.push_back({_answerAfterPolls, [service, request, onResult, onError] {
                            // Failure is tested before the account lookup, so a login that fails
                            // this way creates no player and uses up no number.
                            if (service->failWith) {
                                if (onError) onError(BackendError{*service->failWith});
                                return;
                            }
                            InMemoryBackendService::DeviceKey key{request.titleId, request.deviceId};
                            BackendLoginResult result;
                            auto account = service->playerIdByDevice.find(key);
                            if (account == service->playerIdByDevice.end()) {
                                if (!request.createAccount) {
                                    if (onError) onError(BackendError{"account not found"});
                                    return;
                                }
                                // With nextPlayerNumber at 1 the first new device gets "MEM1" and
                                // the counter moves to 2; a later login with the same title and
                                // device finds that entry again.
                                account = service->playerIdByDevice
                                              .emplace(key, "MEM" + std::to_string(service->nextPlayerNumber++))
                                              .first;
                                result.newlyCreated = true;
                            }
                            result.playerId = account->second;
                            // operator[] adds an empty entry for an unknown title, so the loop
                            // below finds no keys and the login still succeeds.
                            const auto& titleData = service->titleDataByTitle[request.titleId];
                            for (const auto& k : request.titleDataKeys) {
                                auto it = titleData.find(k);
                                if (it != titleData.end()) result.info.titleData[k] = it->second;
                            }
                            const auto& readOnly = service->readOnlyDataByDevice[key];
                            for (const auto& k : request.readOnlyDataKeys) {
                                auto it = readOnly.find(k);
                                if (it != readOnly.end()) result.info.readOnlyData[k] = it->second;
                            }
                            if (onResult) onResult(result);
                        }});
}

void InMemoryBackendClient::GetTitleData(const std::string& titleId, TitleDataCallback onResult,
                                         ErrorCallback onError) {
    _service->titleDataRequests.push_back(titleId);
    auto service = _service;
    _pending.push_back({_answerAfterPolls, [service, titleId, onResult, onError] {
                            if (service->failWith) {
                                if (onError) onError(BackendError{*service->failWith});
                                return;
                            }
                            if (onResult) onResult(service->titleDataByTitle[titleId]);
                        }});
}

void InMemoryBackendClient::Poll() {
    // Answers are taken out before they are delivered: a callback may start a new exchange.
    std::vector<std::function<void()>> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // An answer queued with 3 polls goes 2, 1, 0 and is delivered by the third Poll().
        if (--it->pollsLeft <= 0) {
            due.push_back(std::move(it->deliver));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // The loop above is finished, so a callback that adds to _pending cannot invalidate its
    // iterator; what it adds waits for a later Poll().
    for (auto& d : due) d();
}

} // namespace korvane
