#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/Utility.h"

namespace korvane {

// Device and platform queries. On the desktop the Android-only ones answer as a device
// that is not Android would.
class Utility_Platform {
public:
    static Utility::ConditionalDebug DEBUG_UTILITY_PLATFORM;

    static bool IsDownloadedFromAmazon();
    // The device identity kept in the save; supplied by the store once it exists.
    static std::string GetPlatformId();
    static void SetPlatformIdProvider(std::function<std::string()> provider);

    static std::string GetPlatformOS();
    static std::string GetDeviceModel();
    static std::string GetAppVersion();
    // The package name of the store that installed the game; empty when not installed by one.
    static std::string GetInstallerPackageName();

    static int GetAndroidSDKLevel();
    static bool IsAndroidSDKMarshmallowOrAbove();
    static bool HasAndroidSpeechPermissions();

    // Long side over short side of the window, so always at least 1.
    static float GetAspectRatio();
    static void SetScreenSize(int width, int height);

    // Forgets the cached answers (tests).
    static void ResetCaches();

private:
    static std::optional<bool> cachedDownloadedFromAmazon;
    static int androidSDKLevel;
    static bool deviceInfoPluginInitialized;
    static int _screenWidth;
    static int _screenHeight;
};

} // namespace korvane
