#pragma once
// The camp's screens on the real game, with a stand-in for the pack reveal, which another part
// of the game builds: the camp's screens push it, and a test plays what the player does there.
#include "ScreenFixture.h"

#include <memory>
#include <vector>

#include "content/CardDB.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "ui/ModalBody.h"
#include "ui/kit/Kit.h"

namespace korvane::testing {

// Remembers every record it was shown with; RevealAllAndContinue() does what the reveal does
// once the player has turned every card (each card revealed into the pack, the crate's supplies
// credited, the rest joining the collection) and then leaves by the record's exit.
class PackRevealStandIn : public ModalBody {
public:
    std::vector<std::shared_ptr<UnwrapCards_ModalPassParams>> entries;

    void RefreshOnEachEntry() override {
        if (auto p = GetPassedInData<UnwrapCards_ModalPassParams>()) entries.push_back(p);
    }
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}

    std::shared_ptr<UnwrapCards_ModalPassParams> last() const { return entries.empty() ? nullptr : entries.back(); }

    void RevealAllAndContinue() {
        auto p = GetPassedInData<UnwrapCards_ModalPassParams>();
        if (!p) return;
        if (auto pack = CardDB::GetPendingRewardPack(p->cardPackKey)) {
            const std::vector<Guid> cards = pack->cardsRemainingInPack;
            for (const Guid& card : cards) pack->UpdateForCardRevealed(card);
        }
        ModalManager::Instance()->ExitModal(p->exitDestination, p->destinationModalIfRequired);
    }
    std::string TypeName() const override { return "PackRevealStandIn"; }
};

class CampFixture : public ScreenFixture {
protected:
    Ref<PackRevealStandIn> reveal;

    void SetUp() override {
        // The camp's screens are played past the tutorial; a test of a screen's tutorial
        // steps asks for them itself.
        pastTheTutorial = true;
        extraScreens = [this](Node* layer, std::vector<Modal*>& frames) {
            ModalScreenParts parts = Kit::ModalScreen(layer, eModals::eUnwrapCards, "pack reveal stand-in");
            reveal = parts.root->AddComponent<PackRevealStandIn>();
            frames.push_back(parts.frame);
        };
        ScreenFixture::SetUp();
    }

    // The screen body of a registered screen.
    template <class T>
    T* Body(eModals screen) {
        Modal* frame = Modals().ModalFor(screen);
        return frame ? frame->node()->GetComponent<T>() : nullptr;
    }
    // Plays frames until the condition holds; false when it did not within the time.
    bool WaitFor(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            if (condition()) return true;
            engine->RunFrames(1);
        }
        return condition();
    }
    int PendingPacks() {
        auto list = CardDB::pendingRewardPacks();
        return list ? int(list->size()) : 0;
    }
    int AliveOf(const std::string& baseKey, CardType type) {
        int n = 0;
        for (const Guid& k : CardDB::GetMyCardsByType_Alive(type))
            if (auto c = CardDB::GetInstanceCard(k); c && c->basecardkey() == baseKey) ++n;
        return n;
    }
};

} // namespace korvane::testing
