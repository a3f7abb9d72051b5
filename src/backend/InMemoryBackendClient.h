#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/BackendClient.h"

namespace korvane {

// A pretend backend service kept in memory, for tests and offline development. It behaves
// as the reference server does (one player per title and device, title data per title,
// read-only data per player), and can be told to fail every exchange.
struct InMemoryBackendService {
    using DeviceKey = std::pair<std::string, std::string>;  // title, device

    std::map<std::string, BackendTitleData> titleDataByTitle;
    std::map<DeviceKey, BackendPlayerData> readOnlyDataByDevice;
    std::map<DeviceKey, std::string> playerIdByDevice;
    // While set, every exchange is answered with this error message.
    std::optional<std::string> failWith;

    // What was asked, in order.
    std::vector<BackendLoginRequest> loginRequests;
    std::vector<std::string> titleDataRequests;

    int nextPlayerNumber = 1;
};

class InMemoryBackendClient final : public BackendClient {
public:
    explicit InMemoryBackendClient(std::shared_ptr<InMemoryBackendService> service);

    void LoginWithDeviceId(const BackendLoginRequest& request, LoginCallback onResult, ErrorCallback onError) override;
    void GetTitleData(const std::string& titleId, TitleDataCallback onResult, ErrorCallback onError) override;
    void Poll() override;
    size_t outstandingExchanges() const override { return _pending.size(); }

    // How many polls an answer takes to arrive (at least 1: never during the call itself).
    void SetAnswerAfterPolls(int polls) { _answerAfterPolls = polls < 1 ? 1 : polls; }

private:
    struct Pending {
        int pollsLeft;
        std::function<void()> deliver;
    };

    std::shared_ptr<InMemoryBackendService> _service;
    std::vector<Pending> _pending;
    int _answerAfterPolls = 1;
};

} // namespace korvane
