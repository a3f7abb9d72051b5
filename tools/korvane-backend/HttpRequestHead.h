#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::server {

// The head of one HTTP/1.x request (request line and header lines, without the blank line
// that ends it), read strictly: the server takes only what it can read one way. Anything
// that a proxy and this server could read differently is refused, not guessed at.
class HttpRequestHead {
public:
    static constexpr size_t kMaxHeaderLines = 64;
    static constexpr size_t kMaxTargetLength = 8192;

    // Reads `head`; on a refusal returns false with the status and the reason to answer.
    // `maxBodyBytes` bounds the declared body length (413 beyond it).
    bool Parse(std::string_view head, size_t maxBodyBytes, int& status, std::string& reason);

    const std::string& method() const { return _method; }
    // The request target without its query or fragment.
    const std::string& path() const { return _path; }
    size_t contentLength() const { return _contentLength; }
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const { return _expectsContinue; }

private:
    bool ParseRequestLine(std::string_view line, int& status, std::string& reason);
    bool ParseHeaderLine(std::string_view line, size_t maxBodyBytes, int& status, std::string& reason);

    std::string _method;
    std::string _path;
    size_t _contentLength = 0;
    bool _hasContentLength = false;
    bool _expectsContinue = false;
};

} // namespace korvane::server
