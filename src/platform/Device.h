#pragma once
#include <functional>
#include <string>

namespace korvane {

// Device services beyond the queries of Utility_Platform.
class Device {
public:
    // Opens a link in the browser or store application (xdg-open on Linux, started without a
    // shell). Only http, https, mailto, market and amzn links are opened. False when the URL
    // is empty, of another kind, has a control character, or nothing could be started.
    static bool OpenURL(const std::string& url);
    // Tests replace the opener; null goes back to xdg-open.
    static void SetURLOpener(std::function<bool(const std::string&)> opener);

    // Asks for the device's advertising identifier. A desktop has none: the answer comes at
    // once, with an empty identifier and tracking off.
    static void RequestAdvertisingIdentifier(
        const std::function<void(const std::string& identifier, bool trackingEnabled)>& answer);
};

} // namespace korvane
