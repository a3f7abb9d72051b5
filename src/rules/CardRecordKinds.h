#pragma once

namespace korvane {

// The card dictionaries and the pending pack list as stored kinds of the user data store,
// and the index rebuild after every load. Done once at start (linking the card collection
// does it too); repeating it changes nothing.
class CardRecordKinds {
public:
    static void Register();
};

} // namespace korvane
