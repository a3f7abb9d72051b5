/*
 * Turns the head of a request into a method, a path, a body length and a wish for "100 Continue",
 * or into a status and a reason to answer. Parse cuts the head into lines, gives the first to
 * ParseRequestLine and the later ones to ParseHeaderLine, and stops at the first refusal. The
 * results go straight into members that Parse does not reset, so a new head needs a new object,
 * and after a refusal the members may be partly filled.
 */
#include "HttpRequestHead.h"

#include "core/EnumNames.h"

namespace korvane::server {

namespace {

// Setting bit 0x20 maps 'A' (0x41) to 'a' (0x61), so one range covers both cases.
bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

// The empty text is no token, which refuses a request line that begins with a space and a header
// line that begins with a colon.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!IsTokenChar(c)) return false;
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Returns false so that a caller can set the answer and leave in one statement.
bool Refuse(int code, const char* why, int& status, std::string& reason) {
    status = code;
    reason = why;
    return false;
}

} // namespace

bool HttpRequestHead::Parse(std::string_view head, size_t maxBodyBytes, int& status, std::string& reason) {
    size_t lines = 0;
    bool first = true;
    while (!head.empty()) {
        size_t end = head.find('\n');
        std::string_view line = head.substr(0, end);
        // Without a last line break `end` is npos, and npos + 1 wraps to 0: substr would then give
        // the same head again and the loop would not end.
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
        // One '\r' goes, so lines may end in "\r\n" or "\n"; a second one stays and fails the
        // later checks.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (!ParseRequestLine(line, status, reason)) return false;
            first = false;
            continue;
        }
        if (++lines > kMaxHeaderLines) return Refuse(431, "too many header lines", status, reason);
        if (!ParseHeaderLine(line, maxBodyBytes, status, reason)) return false;
    }
    if (first) return Refuse(400, "empty request", status, reason);
    return true;
}

bool HttpRequestHead::ParseRequestLine(std::string_view line, int& status, std::string& reason) {
    size_t a = line.find(' ');
    // Passes npos on, since a + 1 would wrap to 0. In "GET /a HTTP/1.1" a is 3 and b is 6; a third
    // space is refused.
    size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || line.find(' ', b + 1) != std::string_view::npos)
        return Refuse(400, "malformed request line", status, reason);
    std::string_view method = line.substr(0, a);
    std::string_view target = line.substr(a + 1, b - a - 1);
    std::string_view version = line.substr(b + 1);
    if (!IsToken(method) || target.empty()) return Refuse(400, "malformed request line", status, reason);
    if (target.size() > kMaxTargetLength) return Refuse(414, "request address too long", status, reason);
    for (unsigned char c : target)
        if (c <= 32 || c == 127) return Refuse(400, "malformed request line", status, reason);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Refuse(505, "HTTP version not supported", status, reason);
    _method = std::string(method);
    // "/v1/x?id=3" gives "/v1/x". Escapes such as %20 stay as they were sent.
    _path = std::string(target.substr(0, target.find_first_of("?#")));
    return true;
}

bool HttpRequestHead::ParseHeaderLine(std::string_view line, size_t maxBodyBytes, int& status, std::string& reason) {
    // A folded line continues the one before in a way that readers disagree on.
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        return Refuse(400, "folded header line", status, reason);
    size_t colon = line.find(':');
    // A blank before the colon is refused here too, because it would be part of the name.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
        return Refuse(400, "malformed header line", status, reason);
    std::string_view name = line.substr(0, colon);
    std::string_view value = TrimBlanks(line.substr(colon + 1));
    for (unsigned char c : value)
        if ((c < 32 && c != '\t') || c == 127) return Refuse(400, "control character in a header", status, reason);

    // A body of unknown length would be read whole before its size could be checked.
    if (EqualsIgnoreCase(name, "Transfer-Encoding"))
        return Refuse(411, "request body must be sent with a Content-Length", status, reason);
    if (EqualsIgnoreCase(name, "Expect")) {
        if (EqualsIgnoreCase(value, "100-continue")) _expectsContinue = true;
        return true;
    }
    if (!EqualsIgnoreCase(name, "Content-Length")) return true;

    // With digits alone let through, a sign or a list such as "5, 5" is refused and the arithmetic
    // below holds.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return Refuse(400, "Content-Length is not a number", status, reason);
    size_t length = 0;
    bool tooLarge = false;
    for (char c : value) {
        // Stopping the sum past the limit keeps a long number from overflowing. With a limit of
        // 65536, "655370" reaches 65537 and its last digit sets tooLarge; "65537" has no digit
        // left, so the test after the loop catches it.
        if (length > maxBodyBytes) {
            tooLarge = true;  // only the digits are read on; the number is already too large
            continue;
        }
        length = length * 10 + size_t(c - '0');
    }
    tooLarge = tooLarge || length > maxBodyBytes;
    // Two lengths would let two readers of one stream see two different requests.
    if (_hasContentLength && (tooLarge || length != _contentLength))
        return Refuse(400, "conflicting Content-Length headers", status, reason);
    if (tooLarge) return Refuse(413, "request body too large", status, reason);
    _hasContentLength = true;
    _contentLength = length;
    return true;
}

} // namespace korvane::server
