/*
 * Wraps Kit functions in lambdas that take the parent node, so a layout can be declared before its
 * nodes exist. The lambdas capture by copy, because the strings passed in may be gone when the
 * blueprint runs.
 */
#include "ui/kit/KitBlueprints.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace korvane::kit {

namespace {
// Deducing the type avoids naming the Button class, which the function kit::Button hides in this
// namespace. Null passes through as null.
template <class T>
Node* NodeOf(T* made) {
    return made ? made->node() : nullptr;
}
} // namespace

NodeBlueprint Text(const std::string& name, TextClass cls, const std::string& text) {
    return build::Made([=](Node* p) { return NodeOf(Kit::Text(p, name, cls, text)); });
}
NodeBlueprint Button(const std::string& operationName, const std::string& caption, ButtonStyle style,
                     const std::string& sound) {
    return build::Made([=](Node* p) { return NodeOf(Kit::MakeButton(p, operationName, caption, style, sound)); });
}
NodeBlueprint TouchArea(const std::string& operationName, const std::string& sound) {
    return build::Made([=](Node* p) { return NodeOf(Kit::TouchArea(p, operationName, sound)); });
}
NodeBlueprint Panel(const std::string& name, PanelStyle style) {
    return build::Made([=](Node* p) { return Kit::Panel(p, name, style); });
}
NodeBlueprint Picture(const std::string& name, const std::string& spriteName) {
    return build::Made([=](Node* p) { return NodeOf(Kit::Picture(p, name, spriteName)); });
}
NodeBlueprint Divider(const std::string& name) {
    return build::Made([=](Node* p) { return Kit::Divider(p, name); });
}

} // namespace korvane::kit
