#pragma once
#include <string>

#include "platform/Geometry.h"
#include "ui/ModalTypes.h"
#include "ui/kit/Theme.h"

namespace korvane {

class Button;
class Engine;
class Image;
class Label;
class Modal;
class Node;
class Slider;

enum class ButtonStyle { ePrimary, eSecondary, eDanger, eGhost };
enum class PanelStyle { eRaised, eInset, eCard, eHeaderBar, eFooterBar, ePlaque };

// The parts of a modal screen made by Kit::ModalScreen. The screen's body component goes on
// `root` (beside the frame); its content goes under `body`.
struct ModalScreenParts {
    Node* root = nullptr;    // named after the screen's eModals member
    Modal* frame = nullptr;
    Node* panel = nullptr;   // the visible panel (the whole screen for a full-screen one)
    Label* header = nullptr; // the screen's title, set on entry by the frame
    Node* body = nullptr;    // the area under the header, inside the panel's padding
};

// The one kit every screen is built from, so that 28 screens read as one game: themed
// labels of the text classes, buttons that play their sound, panels, dividers, plaques,
// icons and the modal screen's frame. Every function names the node it makes; a control is
// named after the operation it calls (the script driver and the tests tap by that name).
class Kit {
public:
    // A label of a text class, stretched over its parent (place it afterwards as needed).
    // Its font size shrinks to fit between the class's minimum and maximum.
    static Label* Text(Node* parent, const std::string& name, TextClass cls, const std::string& text = {});
    // A label showing exactly what it is given (a name the player typed): no markup.
    static void SetPlainText(Label* label, const std::string& text);

    // A button named after its operation, with a caption, a face of the style and the click
    // sound of a sound definition (a SoundManager::eSoundDefine member name).
    static Button* MakeButton(Node* parent, const std::string& operationName, const std::string& caption,
                              ButtonStyle style = ButtonStyle::ePrimary, const std::string& sound = "button_general");
    static Label* CaptionOf(const Button* button);
    // A touch area without a face (a card, a list row, a region of the screen).
    static Button* TouchArea(Node* parent, const std::string& operationName,
                             const std::string& sound = "button_general");

    // A horizontal slider named after its operation, from 0 to 1, with a track, a fill and a knob.
    static Slider* MakeSlider(Node* parent, const std::string& operationName);

    static Node* Panel(Node* parent, const std::string& name, PanelStyle style = PanelStyle::eRaised);
    // A thin brass rule across its parent's width, `height` tall, placed by the caller.
    static Node* Divider(Node* parent, const std::string& name = "Divider");
    // A brass plate with a line of text on it; returns the text (the plate is its parent).
    static Label* Plaque(Node* parent, const std::string& name, const std::string& text,
                         TextClass cls = TextClass::eSubheader);
    // A picture by sprite name, kept in proportion inside its rect.
    static Image* Picture(Node* parent, const std::string& name, const std::string& spriteName);
    // A full-screen picture behind everything else of `parent`.
    static Image* Backdrop(Node* parent, const std::string& spriteName = "ui_backdrop");
    // Starts rasterising a backdrop that will soon be shown full screen on the art worker,
    // so that the frame that first shows it does not wait for it.
    static void PrefetchFullScreenBackdrop(Engine& engine, const std::string& spriteName);

    // A modal screen under the modal layer: a dimmed cover, the panel (`panelSize`, centred;
    // or the whole screen when `fullScreen`), the header and the body area. The frame grows
    // in a little on entry and shrinks out on exit.
    static ModalScreenParts ModalScreen(Node* modalLayer, eModals name, const std::string& headerText,
                                        Vec2 panelSize = {660.0f, 1000.0f}, bool fullScreen = false);

    // A row of buttons along the bottom of `parent`, `height` tall: children placed by the
    // caller are laid out left to right with the theme's gap.
    static Node* ButtonRow(Node* parent, const std::string& name = "Buttons", float height = Theme::kButtonHeight);

    static const char* SpriteFor(ButtonStyle style);
    static const char* SpriteFor(PanelStyle style);
};

} // namespace korvane
