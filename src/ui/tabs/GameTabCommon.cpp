/*
 * Crossfades the hub's title and picks its footer line. Awake makes a second title label laid out
 * like the first; on RequestActivate the old title passes to that twin and fades out while the
 * real header takes the new one and fades in. The greeting written in Awake gives way to random
 * tips from the second RequestActivate on.
 */
#include "ui/tabs/GameTabCommon.h"

#include "core/DateTime.h"
#include "core/GlobalSettings.h"
#include "core/Random.h"
#include "core/Utility.h"
#include "core/Utility_Timers.h"
#include "platform/CanvasGroup.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/GameTabManager.h"

namespace korvane {

namespace {
// Finds the label's CanvasGroup, or adds one when it has none, so the title can be faded through
// its alpha.
CanvasGroup* GroupOf(Label* l) {
    if (!l) return nullptr;
    CanvasGroup* g = l->node()->GetComponent<CanvasGroup>();
    return g ? g : l->node()->AddComponent<CanvasGroup>();
}
} // namespace

std::string GameTabCommon::DayOfWeekName(const DateTime& local) {
    // Day 0 of our calendar (1 January of year 1) was a Monday.
    static const char* kKeys[] = {"hub.day.monday", "hub.day.tuesday",  "hub.day.wednesday", "hub.day.thursday",
                                  "hub.day.friday", "hub.day.saturday", "hub.day.sunday"};
    int64_t days = local.ticks / kTicksPerDay;
    // Adding 7 before the second remainder keeps the index within 0 to 6 for a negative count too:
    // 9 days gives 2, Wednesday, and -1 gives 6, Sunday.
    return Strings::Get(kKeys[((days % 7) + 7) % 7]);
}

float GameTabCommon::TransitionTime() const {
    GameTabManager* m = myManager.get();
    return m ? m->mTimeForTransitions : 0.5f;
}

void GameTabCommon::Awake() {
    if (Label* header = tabHeaderText.get(); header && !tabHeaderOutText) {
        // A twin of the header under the same parent carries the old title while it fades.
        Label* outro = Kit::Text(header->node()->parent(), "Header Text - Outro", TextClass::eTitle);
        Node* o = outro->node();
        const Node* h = header->node();
        o->anchorMin = h->anchorMin;
        o->anchorMax = h->anchorMax;
        o->pivot = h->pivot;
        o->anchoredPosition = h->anchoredPosition;
        o->size = h->size;
        outro->SetColor(header->color());
        outro->SetFont(header->font());
        outro->SetAutoSize(header->autoSize(), header->fontSizeMin(), header->fontSizeMax());
        GroupOf(outro)->alpha = 0.0f;
        tabHeaderOutText = outro;
    }
    if (Node* debug = debugButton.get()) debug->SetActive(GlobalSettings::ALLOW_DEBUG_OPTIONS);
    if (Label* footer = footerText.get())
        footer->SetText(Strings::Format("hub.footer.welcome", {DayOfWeekName(Utility_Timers::LocalNow())}));
}

// Sets the title without a fade, so a first RequestActivate for the same tab finds no change and
// does not blank the header.
void GameTabCommon::InitiallyActiveSetHeader(const std::string& name) {
    if (Label* header = tabHeaderText.get()) header->SetText(name);
}

void GameTabCommon::RequestActivate(GameTab* tab) {
    if (!tab) return;
    Label* header = tabHeaderText.get();
    Label* outro = tabHeaderOutText.get();
    const float t = TransitionTime();
    if (outro && header) {
        // The twin must take the text and alpha before the header changes below. Copying the alpha
        // avoids a jump when a switch cuts into a running fade: a title at 0.6 fades out from 0.6.
        outro->SetText(header->text());
        _outroFade.Kill();
        GroupOf(outro)->alpha = GroupOf(header)->alpha;
        _outroFade = Tweens::Fade(GroupOf(outro), 0.0f, t);
    }
    if (header) {
        const bool changes = header->text() != tab->tabHeaderString;
        header->SetText(tab->tabHeaderString);
        _headerFade.Kill();
        // A new title comes up from clear while the old one fades over it.
        if (changes) GroupOf(header)->alpha = 0.0f;
        _headerFade = Tweens::Fade(GroupOf(header), 1.0f, t);
    }
    // The greeting stays through the hub's first showing of its tab; every later one draws a tip.
    if (!_greetingKept) {
        _greetingKept = true;
        return;
    }
    if (Label* footer = footerText.get(); footer && !tipTexts.empty())
        footer->SetText(tipTexts[size_t(Random::PresentationRange(0, int(tipTexts.size())))]);
}

void GameTabCommon::SelectDebugMenu() {
    if (ModalManager* modals = ModalManager::Instance()) modals->PushModal(eModals::eDebug_Top);
}

} // namespace korvane
