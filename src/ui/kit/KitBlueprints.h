#pragma once
#include <string>

#include "platform/NodeBlueprint.h"
#include "ui/kit/Kit.h"

namespace korvane {

// The kit's themed pieces as node blueprints, so that a screen declares its layout in one Build:
//   Build(parts.body, {
//       kit::Text("Briefing", TextClass::eBody, Strings::Get("story.briefing")).Stretch(24).Bind(_briefing),
//       kit::Button("SelectAccept", Strings::Get("common.ok")).Place({0.5f, 1}, {0, -30}, {300, 100}).Bind(_ok),
//   });
// Each is made by the Kit function of the same name and then placed, filled and bound by the
// blueprint; a piece wakes as soon as it is made.
namespace kit {
NodeBlueprint Text(const std::string& name, TextClass cls, const std::string& text = {});
NodeBlueprint Button(const std::string& operationName, const std::string& caption,
                     ButtonStyle style = ButtonStyle::ePrimary, const std::string& sound = "button_general");
NodeBlueprint TouchArea(const std::string& operationName, const std::string& sound = "button_general");
NodeBlueprint Panel(const std::string& name, PanelStyle style = PanelStyle::eRaised);
NodeBlueprint Picture(const std::string& name, const std::string& spriteName);
NodeBlueprint Divider(const std::string& name = "Divider");
} // namespace kit

} // namespace korvane
