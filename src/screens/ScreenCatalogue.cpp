#include "screens/ScreenCatalogue.h"

#include "core/Utility.h"
#include "platform/Node.h"
#include "screens/camp/Modal_GenericMessage.h"
#include "ui/Modal.h"

namespace korvane {

// One line per screen; each screen's builder lives beside its body class.
const std::vector<ScreenEntry>& ScreenCatalogue::Entries() {
    static const std::vector<ScreenEntry> entries = {
        {eModals::eGenericMessage, BuildModal_GenericMessage},
    };
    return entries;
}

std::vector<Modal*> ScreenCatalogue::BuildAll(Node* modalLayer) {
    std::vector<Modal*> frames;
    for (const auto& e : Entries()) {
        Modal* frame = e.build ? e.build(modalLayer) : nullptr;
        if (!frame) {
            Utility::DebugWarning("ScreenCatalogue", "the screen " + EnumNameString(e.name) + " was not built");
            continue;
        }
        frames.push_back(frame);
    }
    return frames;
}

} // namespace korvane
