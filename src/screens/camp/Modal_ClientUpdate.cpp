/*
 * Puts up the update prompt and acts on its two buttons. Build wires the buttons to the body
 * component. Each entry then asks VersionManager whether the update is forced and sets the skip
 * zone, the message and the header to match. The update button opens the store address that Awake
 * prepared, and the skip button pops the screen.
 */
#include "screens/camp/Modal_ClientUpdate.h"

#include "backend/VersionManager.h"
#include "core/DeploymentSettings.h"
#include "core/Utility_Platform.h"
#include "core/Utility_Timers.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_ClientUpdate::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eUpdate_ForcedOrOptional, Strings::Get("update.header"),
                                  {640, 760});
    Image* art = Kit::Picture(parts.body, "Art", "logo_korvane");
    art->node()->Place({0.5f, 0}, {0, 10}, {180, 180});
    Label* message = Kit::Text(parts.body, "Message", TextClass::eBody);
    message->node()->Place({0.5f, 0}, {0, 210}, {560, 180});
    Node* buttons = parts.body->CreateChild("Buttons");
    buttons->Place({0.5f, 1}, {0, 0}, {560, 2 * Theme::kButtonHeight + Theme::kGap});
    Button* update = Kit::MakeButton(buttons, "SelectUpdate", Strings::Get("update.go"), ButtonStyle::ePrimary,
                                     "button_accept");
    update->node()->Place({0.5f, 0}, {0, 0}, {560, Theme::kButtonHeight});
    // The skip button gets a zone of its own, so RefreshOnEachEntry can hide it by switching off
    // this one node.
    Node* skipZone = buttons->CreateChild("SkipZone");
    skipZone->Place({0.5f, 1}, {0, 0}, {560, Theme::kButtonHeight});
    Button* skip = Kit::MakeButton(skipZone, "SelectBypass", Strings::Get("update.skip"), ButtonStyle::eGhost,
                                   "button_cancel");
    skip->node()->Stretch();

    auto* body = parts.root->AddComponent<Modal_ClientUpdate>();
    body->skipButtonZone = skipZone;
    body->messageText = message;
    update->onClick.Add(body, [body] { body->SelectUpdate(); });
    skip->onClick.Add(body, [body] { body->SelectBypass(); });
    return parts.frame;
}

void Modal_ClientUpdate::Awake() {
    // Both addresses name the app by its application id; only the scheme differs, for installs
    // that came from Amazon.
    const std::string app = DeploymentSettings::ApplicationId();
    storeURL = Utility_Platform::IsDownloadedFromAmazon() ? "amzn://apps/android?p=" + app : "market://details?id=" + app;
}

void Modal_ClientUpdate::RefreshOnEachEntry() {
    const bool forced = VersionManager::NeedsForcedUpdate();
    // Written in both directions, so a zone hidden by a forced entry comes back on an optional
    // one.
    if (Node* zone = skipButtonZone.get()) zone->SetActive(!forced);
    if (Label* m = messageText.get()) m->SetText(Strings::Get(forced ? "update.forced" : "update.optional"));
    if (Modal* frame = node()->GetComponent<Modal>())
        frame->OverrideModalHeaderText(Strings::Get(forced ? "update.header.forced" : "update.header"));
    // The offer is stamped when it is shown, not when it is skipped, so it counts whichever button
    // the player takes.
    if (!forced)
        if (UserData* store = UserDataManager::UserDataInstance())
            store->setLocal_upgradeLastOffered(Utility_Timers::TimeNow());
}

void Modal_ClientUpdate::SelectUpdate() {
    Utility::ConditionalDebugLog(VersionManager::DEBUG_VERSION_MANAGER, "Update Flow : Going to app-store : " + storeURL);
    Device::OpenURL(storeURL);
}

// Asks VersionManager again instead of relying on the hidden zone, so a press is also refused if
// the update became forced while the prompt was open.
void Modal_ClientUpdate::SelectBypass() {
    // A forced update has no way back to the game.
    if (VersionManager::NeedsForcedUpdate()) return;
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
