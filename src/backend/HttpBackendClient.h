#pragma once
#include <memory>
#include <string>

#include "backend/BackendClient.h"

namespace korvane {

// The backend client over HTTP (libcurl's multi interface). Exchanges run while Poll() is
// called, once per frame, and never block it; answers are delivered from Poll() on the
// calling thread. With no usable address every exchange fails at the next Poll().
class HttpBackendClient final : public BackendClient {
public:
    struct Timeouts {
        long connectMs = 3000;
        long totalMs = 5000;
    };
    // Answers larger than this are cut off and reported as errors.
    static constexpr size_t kMaxAnswerBytes = 1024 * 1024;
    // Error messages built from what the server sent are cut to this length.
    static constexpr size_t kMaxErrorMessageBytes = 300;

    explicit HttpBackendClient(std::string baseUrl);
    HttpBackendClient(std::string baseUrl, Timeouts timeouts);
    ~HttpBackendClient() override;
    HttpBackendClient(const HttpBackendClient&) = delete;
    HttpBackendClient& operator=(const HttpBackendClient&) = delete;

    void LoginWithDeviceId(const BackendLoginRequest& request, LoginCallback onResult, ErrorCallback onError) override;
    void GetTitleData(const std::string& titleId, TitleDataCallback onResult, ErrorCallback onError) override;
    void Poll() override;
    size_t outstandingExchanges() const override;

    // Why no exchange can be made (no address, not http/https), or empty when one can.
    const std::string& unusableReason() const { return _unusableReason; }
    // The address as it may be logged: scheme, host, port and path, never a user name,
    // password, query or fragment.
    static std::string RedactedAddress(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _unusableReason;
};

} // namespace korvane
