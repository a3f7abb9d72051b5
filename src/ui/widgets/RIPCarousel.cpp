/*
 * Shows a list of fallen troops through a fixed set of plaques. RefreshRoll reloads the list and
 * binds the plaques from offset 0. Update then moves the area, and for each slot height covered
 * the area drops back by that height while the plaques are rebound one troop further on, so the
 * motion looks continuous.
 */
#include "ui/widgets/RIPCarousel.h"

#include <algorithm>

#include "content/CardDB.h"
#include "platform/CanvasGroup.h"
#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "ui/widgets/RIPCarouselPlaque.h"

namespace korvane {

Utility::ConditionalDebug RIPCarousel::DEBUG_RIPCAROUSEL{true, "RIPCarousel"};

void RIPCarousel::ClearRoll() {
    troopsDisplayed.clear();
    currentWidgetDisplayOffset = 0;
}

void RIPCarousel::RefreshRoll() {
    ClearRoll();
    for (const Guid& key : CardDB::GetMyCardsByType_Demolished(CardType::Troop))
        if (auto card = CardDB::GetInstanceCard(key)) troopsDisplayed.push_back(card);
    const int shown = std::min<int>(int(troopsDisplayed.size()), kPlaqueCount);
    // Plaques beyond the number of troops are hidden, since UpdateWidgetsForOffset does not bind
    // them.
    for (int i = 0; i < int(widgets.size()); ++i)
        if (RIPCarouselPlaque* w = widgets[size_t(i)].get()) w->node()->SetActive(i < shown);
    currentWidgetDisplayOffset = 0;
    UpdateWidgetsForOffset(0);
    currentDrivenDelta = 0.0f;
    UpdateDisplay(0.0f);
}

void RIPCarousel::UpdateWidgetsForOffset(int delta) {
    const int count = int(troopsDisplayed.size());
    currentWidgetDisplayOffset += delta;
    if (count == 0) {
        currentWidgetDisplayOffset = 0;
        return;
    }
    // Adding count before the second modulo brings a negative offset into range: -1 with 6 troops
    // becomes 5.
    currentWidgetDisplayOffset = ((currentWidgetDisplayOffset % count) + count) % count;
    for (int i = 0; i < int(widgets.size()) && i < count && i < kPlaqueCount; ++i)
        if (RIPCarouselPlaque* w = widgets[size_t(i)].get())
            w->BindTroop(troopsDisplayed[size_t((i + currentWidgetDisplayOffset) % count)]);
}

void RIPCarousel::UpdateDisplay(float elapsed) {
    Node* area = drivenArea.get();
    if (!area || troopsDisplayed.size() <= 4) return;
    // One slot is a quarter of the area's height, covered in secondsPerSlide seconds.
    const float h = area->RectSize().y / 4.0f;
    if (h <= 0) return;
    currentDrivenDelta += h / std::max(0.01f, secondsPerSlide) * elapsed;
    // A long frame can cross several slots; the remainder is kept, so no movement is lost.
    while (currentDrivenDelta >= h) {
        currentDrivenDelta -= h;
        UpdateWidgetsForOffset(+1);
    }
    // Upward on screen: our y grows downward.
    area->anchoredPosition.y = -currentDrivenDelta;
}

void RIPCarousel::Update(float dt) {
    // Time passes on the frame clock: a roll that is not on screen does not move.
    if (CanvasGroup::EffectiveAlpha(node()) <= 0.001f) return;
    UpdateDisplay(dt);
}

} // namespace korvane
