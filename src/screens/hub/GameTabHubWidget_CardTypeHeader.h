#pragma once
#include <memory>
#include <string>

#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

class Image;
class Label;
class Sprite;

// The header of one suit in the roster: its mark, its name and what it is strong and weak
// against.
class GameTabHubWidget_CardTypeHeader : public GameTabHubWidget {
public:
    Ref<Image> typeLogoImage;
    Ref<Label> typeNameText, typeDescriptionText;

    // `text` is the suit's name ("Melee", "Ranged", "Tank", "Support").
    void UpdateType(const std::shared_ptr<Sprite>& sprite, const std::string& text);
    // The strong-and-weak line of a suit's name; "???" for anything else.
    static std::string DescriptionFor(const std::string& text);

    static GameTabHubWidget* Build(Node* parent);
    std::string TypeName() const override { return "GameTabHubWidget_CardTypeHeader"; }
};

} // namespace korvane
