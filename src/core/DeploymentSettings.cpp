/*
 * Resolves deployment values by passing a variable name and a default to one lookup function.
 * Nothing is cached, so each call consults the process environment again and returns its own
 * string.
 */
#include "core/DeploymentSettings.h"

#include <cstdlib>

namespace korvane {

std::string DeploymentSettings::FromEnvironment(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // An empty variable counts as unset, so it cannot blank out a default: with KORVANE_TITLE_ID
    // set to nothing, TitleId still returns "korvane". The returned string is a copy, so it does
    // not depend on the environment's storage afterwards.
    if (v != nullptr && *v != '\0') return v;
    return fallback;
}

// The key of the saves written by the deployed game; changing it makes those saves unreadable.
std::string DeploymentSettings::SaveKey() {
    return FromEnvironment("KORVANE_SAVE_KEY", "Hq3vNd8ZpL2mWx6TkR9cJs0FbY4gUa7EoM1iVn5Xtwk=");
}
std::string DeploymentSettings::BackendUrl() { return FromEnvironment("KORVANE_BACKEND_URL", ""); }
std::string DeploymentSettings::TitleId() { return FromEnvironment("KORVANE_TITLE_ID", "korvane"); }
std::string DeploymentSettings::ApplicationId() { return FromEnvironment("KORVANE_APP_ID", "com.ostrel.korvane"); }
std::string DeploymentSettings::SupportEmail() {
    return FromEnvironment("KORVANE_SUPPORT_EMAIL", "support@ostrel.games");
}
std::string DeploymentSettings::PrivacyPolicyUrl() {
    return FromEnvironment("KORVANE_PRIVACY_URL", "https://ostrel.games/privacy");
}
std::string DeploymentSettings::TermsOfServiceUrl() {
    return FromEnvironment("KORVANE_TERMS_URL", "https://ostrel.games/terms");
}
std::string DeploymentSettings::FaqUrl() { return FromEnvironment("KORVANE_FAQ_URL", "https://ostrel.games/korvane/faq"); }
std::string DeploymentSettings::InstallerPackageName() { return FromEnvironment("KORVANE_INSTALLER", ""); }

} // namespace korvane
