#pragma once
#include <functional>

#include "platform/Event.h"

namespace korvane {

class Node;
class Object;

// The three occasions on which a hub list is made anew that come from outside its tab: the
// last modal screen closing and the return from the background. Both lists subscribe the
// same way and let go the same way.
struct HubListHooks {
    Subscription lastModal;
    Subscription background;
    // The listeners belong to `owner` (the list's controller) and end with it.
    void Subscribe(const Object* owner, const std::function<void()>& onLastModal,
                   const std::function<void()>& onBackFromBackground);
    void Unsubscribe();
    // The content keeps the viewport's width (the lists lay out down it).
    static void MatchWidth(Node* content, const Node* viewport);
};

} // namespace korvane
