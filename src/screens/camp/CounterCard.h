#pragma once
#include <string>

namespace korvane {

class Label;
class Node;

// A count on the camp's report screens: an icon, a big number and its caption, in a card of
// its own that the caller places. Returns the number's label.
class CounterCard {
public:
    static Label* Build(Node* parent, const std::string& name, const std::string& icon, const std::string& caption);
};

} // namespace korvane
