/*
 * Answers questions about the device, its store and the window from uname, the DMI files under
 * /sys, build constants and a few static members. The Amazon answer and the SDK level are worked
 * out on first request and reused until ResetCaches is called. The aspect ratio rests on the size
 * last passed to SetScreenSize, and the platform id on a callback that may not be installed yet.
 */
#include "core/Utility_Platform.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "BuildInfo.h"
#include "core/DeploymentSettings.h"
#include "core/GlobalSettings.h"

namespace korvane {

Utility::ConditionalDebug Utility_Platform::DEBUG_UTILITY_PLATFORM{false, "Utility"};
std::optional<bool> Utility_Platform::cachedDownloadedFromAmazon;
// A negative level means not worked out yet, since 0 is a real answer.
int Utility_Platform::androidSDKLevel = -1;
bool Utility_Platform::deviceInfoPluginInitialized = false;
int Utility_Platform::_screenWidth = 720;
int Utility_Platform::_screenHeight = 1280;

namespace {
std::function<std::string()>& PlatformIdProvider() {
    // A local static is built on the first call, so the callback can be installed or asked for
    // even while other statics are still being initialised.
    static std::function<std::string()> provider;
    return provider;
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves the line empty instead of raising an error.
    if (in) std::getline(in, line);
    return Utility::FixForStraySpaces(line);
}
} // namespace

bool Utility_Platform::IsDownloadedFromAmazon() {
    if (!cachedDownloadedFromAmazon) {
        std::string installer = GetInstallerPackageName();
        // tolower is undefined for negative values, so each character passes through unsigned char
        // first.
        std::transform(installer.begin(), installer.end(), installer.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        cachedDownloadedFromAmazon = installer.find("amazon") != std::string::npos;
    }
    // The forced flag is read on each call and stays out of the cached answer.
    return *cachedDownloadedFromAmazon || GlobalSettings::FORCE_AMAZON_DOWNLOAD;
}

std::string Utility_Platform::GetPlatformId() {
    auto& provider = PlatformIdProvider();
    return provider ? provider() : std::string();
}

void Utility_Platform::SetPlatformIdProvider(std::function<std::string()> provider) {
    PlatformIdProvider() = std::move(provider);
}

std::string Utility_Platform::GetPlatformOS() {
    struct utsname u {};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    return KORVANE_SYSTEM_NAME;
}

std::string Utility_Platform::GetDeviceModel() {
    std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    std::string model = Utility::FixForStraySpaces(vendor + " " + product);
    // With no text from either file the machine name stands in, for example "Desktop x86_64".
    if (model.empty()) {
        struct utsname u {};
        if (uname(&u) == 0) model = std::string("Desktop ") + u.machine;
        else model = "Desktop";
    }
    return model;
}

std::string Utility_Platform::GetAppVersion() { return KORVANE_VERSION_TEXT; }

std::string Utility_Platform::GetInstallerPackageName() {
    // A desktop install has no store; a packager may say which one it came from.
    return DeploymentSettings::InstallerPackageName();
}

int Utility_Platform::GetAndroidSDKLevel() {
    if (androidSDKLevel < 0) {
        androidSDKLevel = 0;  // not Android
        Utility::ConditionalDebugLog(DEBUG_UTILITY_PLATFORM, "AndroidSDKLevel : " + std::to_string(androidSDKLevel));
    }
    return androidSDKLevel;
}

bool Utility_Platform::IsAndroidSDKMarshmallowOrAbove() {
    // Marshmallow is API level 23; the level set above is 0, so the answer here is false.
    bool result = GetAndroidSDKLevel() > 22;
    Utility::ConditionalDebugLog(DEBUG_UTILITY_PLATFORM,
                                 std::string("IsAndroidSDKMarshmallowOrAbove : ") + (result ? "True" : "False"));
    return result;
}

bool Utility_Platform::HasAndroidSpeechPermissions() {
    if (!IsAndroidSDKMarshmallowOrAbove()) {
        Utility::ConditionalDebugLog(DEBUG_UTILITY_PLATFORM,
                                     "passPermissionCheck : TRUE as pre-marshmallow, all done or install blocked");
        return true;
    }
    return false;
}

float Utility_Platform::GetAspectRatio() {
    // Guards the two divisions below. The default 720 by 1280 gives 0.5625, which is inverted to
    // about 1.78.
    if (_screenWidth <= 0 || _screenHeight <= 0) return 1.0f;
    float r = float(_screenWidth) / float(_screenHeight);
    return r < 1.0f ? 1.0f / r : r;
}

void Utility_Platform::SetScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
}

void Utility_Platform::ResetCaches() {
    // Only worked-out answers are forgotten; the platform id callback and the screen size stay.
    cachedDownloadedFromAmazon.reset();
    androidSDKLevel = -1;
}

} // namespace korvane
