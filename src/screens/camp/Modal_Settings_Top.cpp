/*
 * Builds the settings screen and links its controls to the sound manager, the other settings pages
 * and the web links in the user data. The sound manager holds the volume and the mute state; the
 * screen reads them on each entry and writes them back as the player changes them. The
 * `_refreshing` flag separates the two directions, so that showing a stored value is not taken for
 * a change. Every use of a manager is guarded, so a missing one leaves its control without effect.
 */
#include "screens/camp/Modal_Settings_Top.h"

#include "audio/SoundManager.h"
#include "backend/ClientVersionManager.h"
#include "core/DeploymentSettings.h"
#include "core/Utility_Platform.h"
#include "platform/Button.h"
#include "platform/Device.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Slider.h"
#include "screens/camp/Modal_GenericMessage.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
// A strip across the full width of the parent, hung from its top edge: `y` is the distance down to
// the strip's own top.
Node* Row(Node* parent, const std::string& name, float y, float height) {
    Node* row = parent->CreateChild(name);
    row->SetAnchors({0, 0}, {1, 0});
    row->pivot = {0.5f, 0};
    row->anchoredPosition = {0, y};
    row->size = {0, height};
    return row;
}
} // namespace

Modal* Modal_Settings_Top::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eSettings_Top, Strings::Get("settings.header"), {660, 1040});
    auto* body = parts.root->AddComponent<Modal_Settings_Top>();

    Node* volume = Row(parts.body, "VolumeRow", 0, 130);
    Label* volumeLabel = Kit::Text(volume, "Caption", TextClass::eHeader, Strings::Get("settings.volume"));
    volumeLabel->node()->Place({0, 0}, {0, 0}, {600, 44});
    volumeLabel->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Label* volumeValue = Kit::Text(volume, "VolumeValue", TextClass::eHeader);
    volumeValue->node()->Place({1, 0}, {0, 0}, {200, 44});
    volumeValue->SetAlignment(Label::HAlign::eRight, Label::VAlign::eMiddle);
    volumeValue->SetColor(Theme::kBone);
    Slider* slider = Kit::MakeSlider(volume, "MusicVolumeSliderChanged");
    slider->node()->Place({0.5f, 1}, {0, -8}, {590, 64});
    // The event's value is dropped, as the handler reads the slider itself.
    slider->onValueChanged.Add(body, [body](float) { body->MusicVolumeSliderChanged(); });

    Node* music = Row(parts.body, "MusicRow", 150, Theme::kButtonHeight);
    Label* musicCaption = Kit::Text(music, "Caption", TextClass::eHeader, Strings::Get("settings.music"));
    musicCaption->node()->Place({0, 0.5f}, {0, 0}, {300, 60});
    musicCaption->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Button* musicButton = Kit::MakeButton(music, "MusicSelected", "", ButtonStyle::eSecondary, "button_general");
    musicButton->node()->Place({1, 0.5f}, {0, 0}, {240, Theme::kButtonHeight});
    Image* icon = Kit::Picture(musicButton->node(), "Icon", "ui_music_on");
    icon->node()->Place({0, 0.5f}, {34, -3}, {56, 56});
    Label* musicText = Kit::CaptionOf(musicButton);
    musicText->node()->SetAnchors({0, 0}, {1, 1});
    // The caption is 110 narrower than the button and shifted 40 to the right, which leaves the
    // left end to the icon.
    musicText->node()->size = {-110, -24};
    musicText->node()->anchoredPosition = {40, -3};
    musicButton->onClick.Add(body, [body] { body->MusicSelected(); });

    Node* rule = Kit::Divider(parts.body, "Rule");
    // Both vertical anchors go to the top edge, so the 280 below is counted from there, under the
    // music row.
    rule->anchorMin.y = rule->anchorMax.y = 0;
    rule->anchoredPosition = {0, 280};

    // The rest of the list: one full-width button per page the settings open.
    struct Entry {
        // `op` becomes the button's node name, `key` is looked up in the strings table, and `fn`
        // is called on the body at a tap.
        const char* op;
        const char* key;
        void (Modal_Settings_Top::*fn)();
    };
    const Entry entries[] = {
        {"CreditsSelected", "settings.credits", &Modal_Settings_Top::CreditsSelected},
        {"HelpSelected", "settings.help", &Modal_Settings_Top::HelpSelected},
        {"PrivacySelected", "settings.privacy", &Modal_Settings_Top::PrivacySelected},
        {"TOSSelected", "settings.terms", &Modal_Settings_Top::TOSSelected},
        {"FAQSelected", "settings.faq", &Modal_Settings_Top::FAQSelected},
    };
    // Each button is 78 high with a gap of 10, so the five stand at 310, 398, 486, 574 and 662 and
    // end at 740. Another entry would add 88 and come nearer the back button at the bottom.
    float y = 310;
    for (const auto& e : entries) {
        Button* b = Kit::MakeButton(parts.body, e.op, Strings::Get(e.key), ButtonStyle::eGhost);
        b->node()->Place({0.5f, 0}, {0, y}, {600, 78});
        // Copied out because `entries` is gone once Build returns, while the click handler lives
        // on; a reference to `e` would dangle.
        auto fn = e.fn;
        b->onClick.Add(body, [body, fn] { (body->*fn)(); });
        y += 78 + 10;
    }
    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::ePrimary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });

    body->masterVolumeSlider = slider;
    body->volumeValueText = volumeValue;
    body->musicOnOffButton = musicButton;
    body->musicButtonText = musicText;
    body->musicButtonImage = icon;
    // Both sprites are loaded once here, so RefreshMusicButton only has to swap them.
    body->musicOnButtonImage = Resources::LoadSprite("ui_music_on");
    body->musicOffButtonImage = Resources::LoadSprite("ui_music_off");
    return parts.frame;
}

void Modal_Settings_Top::RefreshOnEachEntry() {
    RefreshMusicButton();
    if (Slider* s = masterVolumeSlider.get())
        if (auto* sound = SoundManager::Instance()) {
            // Showing the stored value is not the player moving the slider.
            _refreshing = true;
            s->SetValue(sound->GetMasterVolume(), false);
            _refreshing = false;
        }
    // Comes after the slider is set, since the text is made from the slider's value and not from
    // the sound manager's.
    RefreshVolumeText();
}

void Modal_Settings_Top::RefreshVolumeText() {
    if (Label* l = volumeValueText.get())
        if (Slider* s = masterVolumeSlider.get())
            l->SetText(Strings::Format("settings.volume.value", {std::to_string(int(s->value() * 100.0f + 0.5f))}));
}

void Modal_Settings_Top::RefreshMusicButton() {
    auto* sound = SoundManager::Instance();
    // Without a sound manager the button reads as music on.
    const bool muted = sound && sound->IsMusicMuted();
    if (Image* img = musicButtonImage.get()) img->sprite = muted ? musicOffButtonImage : musicOnButtonImage;
    if (Label* t = musicButtonText.get()) t->SetText(Strings::Get(muted ? "settings.music.off" : "settings.music.on"));
}

void Modal_Settings_Top::MusicVolumeSliderChanged() {
    // While RefreshOnEachEntry is setting the slider, a change is ignored, so the stored volume is
    // not written back over itself.
    if (_refreshing) return;
    if (auto* sound = SoundManager::Instance())
        if (Slider* s = masterVolumeSlider.get()) sound->SetMasterVolume(s->value());
    RefreshVolumeText();
}

void Modal_Settings_Top::MusicSelected() {
    // Flips the state the manager reports, and the refresh below asks the manager again, so the
    // button shows what it really holds.
    if (auto* sound = SoundManager::Instance()) sound->MuteMusic(!sound->IsMusicMuted());
    RefreshMusicButton();
}

void Modal_Settings_Top::CreditsSelected() {
    if (auto* modals = ModalManager::Instance()) modals->PushModal(eModals::eSettings_Credits);
}

// This and the two links below take their address from the user data and open nothing while there
// is none.
void Modal_Settings_Top::PrivacySelected() {
    if (UserData* store = UserDataManager::UserDataInstance()) Device::OpenURL(store->privacyPolicyURL());
}

void Modal_Settings_Top::TOSSelected() {
    if (UserData* store = UserDataManager::UserDataInstance()) Device::OpenURL(store->termsOfServiceURL());
}

void Modal_Settings_Top::FAQSelected() {
    if (UserData* store = UserDataManager::UserDataInstance()) Device::OpenURL(store->faqURL());
}

// Puts together what a player needs when asking for help: the support address, the account ID and
// the client version, set apart by blank lines. A missing or empty ID is replaced by a text saying
// so, so the middle part does not go blank.
void Modal_Settings_Top::HelpSelected() {
    UserData* store = UserDataManager::UserDataInstance();
    std::string account = store ? store->local_lastRecievedBackendIDKey() : std::string();
    if (account.empty()) account = Strings::Get("settings.help.noAccount");
    auto* versions = ClientVersionManager::Instance();
    // Without a version manager the app's own version is used, with "a-" in front.
    std::string version = versions ? versions->clientVersion() : "a-" + Utility_Platform::GetAppVersion();
    Modal_GenericMessage::OkMessage(Strings::Get("settings.help.title"), DeploymentSettings::SupportEmail() + "\n\n" + account + "\n\n" + version,
                                    ExitDestination::ePopOne, eModals::eNONE);
}

void Modal_Settings_Top::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane
