#pragma once

namespace korvane {

// The mission dictionary, the replicator list and the days-played record as stored kinds
// of the user data store, and the catalogues' hand-overs to the missions and replicators.
// Done once at start (linking any of these kinds does it too); repeating it changes nothing.
class RulesRecordKinds {
public:
    static void Register();
};

} // namespace korvane
