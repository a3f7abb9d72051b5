#pragma once

namespace korvane {

// The card dictionaries and the pending pack list as stored kinds of the user data store,
// the index rebuild after every load, and the catalogue's hand-overs to the card collection.
// Call it once at start, before the content loads (linking the card collection does most of
// it too, but not in a fixed order); repeating it changes nothing.
class CardRecordKinds {
public:
    static void Register();
};

} // namespace korvane
