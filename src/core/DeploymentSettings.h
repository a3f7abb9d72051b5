#pragma once
#include <string>

namespace korvane {

// Values that differ per deployment rather than per build. Each has a shipping default and
// an environment override, read here and nowhere else. The save key and the backend address
// are never written to the log; the title id is, on the backend's debug channel.
struct DeploymentSettings {
    static std::string SaveKey();            // KORVANE_SAVE_KEY: base64 of the 32-byte save key
    static std::string BackendUrl();         // KORVANE_BACKEND_URL: empty means no backend
    static std::string TitleId();            // KORVANE_TITLE_ID
    static std::string ApplicationId();      // KORVANE_APP_ID
    static std::string SupportEmail();       // KORVANE_SUPPORT_EMAIL
    static std::string PrivacyPolicyUrl();   // KORVANE_PRIVACY_URL
    static std::string TermsOfServiceUrl();  // KORVANE_TERMS_URL
    static std::string FaqUrl();             // KORVANE_FAQ_URL
    // KORVANE_INSTALLER: the store a packager says the install came from (an Android package
    // name such as com.amazon.venezia); empty, as on a desktop, means none.
    static std::string InstallerPackageName();

    // Reads an environment variable, or the fallback when it is unset or empty.
    static std::string FromEnvironment(const char* name, const char* fallback);
};

} // namespace korvane
