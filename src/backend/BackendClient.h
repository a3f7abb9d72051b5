#pragma once
#include <functional>
#include <string>

#include "backend/BackendProtocol.h"

namespace korvane {

// The game's side of the backend service: the two exchanges it offers. Starting an exchange
// never blocks and never answers at once; every answer is delivered from a later Poll(),
// on the thread that polls (the main thread), through exactly one of the two callbacks.
class BackendClient {
public:
    using LoginCallback = std::function<void(const BackendLoginResult&)>;
    using TitleDataCallback = std::function<void(const BackendTitleData&)>;
    using ErrorCallback = std::function<void(const BackendError&)>;

    virtual ~BackendClient() = default;

    virtual void LoginWithDeviceId(const BackendLoginRequest& request, LoginCallback onResult,
                                   ErrorCallback onError) = 0;
    virtual void GetTitleData(const std::string& titleId, TitleDataCallback onResult, ErrorCallback onError) = 0;

    // Moves outstanding exchanges on and delivers the answers that have arrived.
    virtual void Poll() = 0;
    // Exchanges started and not yet answered.
    virtual size_t outstandingExchanges() const = 0;
};

} // namespace korvane
