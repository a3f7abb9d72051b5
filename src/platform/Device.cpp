#include "platform/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <thread>
#include <vector>

#include "core/Utility.h"

extern char** environ;

namespace korvane {

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool XdgOpen(const std::string& url) {
    // An argument vector, never a shell line: the URL cannot run anything.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Utility::DebugWarning("Device", "xdg-open could not be started");
        return false;
    }
    // xdg-open hands the link on and exits soon; reap it without holding the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
} // namespace

bool Device::OpenURL(const std::string& url) {
    if (url.empty()) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) {
            Utility::DebugWarning("Device", "refused to open a link with a control character");
            return false;
        }
    if (url.front() == '-') return false;  // would read as an option
    // Links come from title data that a server sends: only web, mail and store links are
    // opened, never a local file or a program the desktop would run.
    size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& ch : scheme) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    static const char* const kAllowed[] = {"http", "https", "mailto", "market", "amzn"};
    if (std::find(std::begin(kAllowed), std::end(kAllowed), scheme) == std::end(kAllowed)) {
        Utility::DebugWarning("Device", "refused to open a link that is not a web, mail or store link");
        return false;
    }
    auto& o = Opener();
    return o ? o(url) : XdgOpen(url);
}

void Device::SetURLOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

void Device::RequestAdvertisingIdentifier(
    const std::function<void(const std::string& identifier, bool trackingEnabled)>& answer) {
    if (answer) answer(std::string(), false);
}

} // namespace korvane
