#pragma once
#include <memory>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class Image;
class Label;
class Modal;
class Node;
class Slider;
class Sprite;

// Settings: one volume for effects and music together, the music switch, the credits, help
// with the support address, and the policy links of the title data.
class Modal_Settings_Top : public ModalBody {
public:
    Ref<Slider> masterVolumeSlider;
    Ref<Label> volumeValueText; // the volume as a percentage
    Ref<Button> musicOnOffButton;
    Ref<Label> musicButtonText;
    Ref<Image> musicButtonImage;
    std::shared_ptr<Sprite> musicOnButtonImage;
    std::shared_ptr<Sprite> musicOffButtonImage;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}

    void SelectBack();
    void MusicVolumeSliderChanged();
    void MusicSelected();
    void CreditsSelected();
    void PrivacySelected();
    void TOSSelected();
    void FAQSelected();
    void HelpSelected();
    std::string TypeName() const override { return "Modal_Settings_Top"; }

private:
    void RefreshMusicButton();
    void RefreshVolumeText();
    bool _refreshing = false;
};

} // namespace korvane
