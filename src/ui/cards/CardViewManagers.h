#pragma once

namespace korvane {

class Node;

// The three managers card views need (templates, suit art, animation lengths). Whoever
// builds the managers' scenes creates them; a scene that shows cards calls this so that
// they exist either way. The ones missing are made under `holder` (each then moves itself
// under the managers' root); true when any was made.
class CardViewManagers {
public:
    static bool EnsureCreated(Node* holder);
    static bool AllPresent();
};

} // namespace korvane
