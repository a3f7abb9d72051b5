#pragma once
// Card views over the shipped catalogue: the UI fixture (headless engine, manual clock, a
// fresh store) with the content loaded and the card view managers up.
#include "UiFixture.h"

#include "content/CardDB.h"
#include "content/JSON_Loader.h"
#include "core/Random.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "rules/CardRecordKinds.h"
#include "rules/InstanceCard.h"
#include "ui/cards/CardViewManagers.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "support/GameGlobals.h"

namespace korvane::testing {

class CardFixture : public UiFixture {
protected:
    Node* stage = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        test_support::ResetGameGlobals(424242);
        CardRecordKinds::Register();
        JSON_Loader loader(std::string(KORVANE_SOURCE_DIR) + "/assets/content");
        ASSERT_TRUE(loader.Load().problems.empty());
        CardViewManagers::EnsureCreated(engine->CreateNode("Card View Managers"));
        stage = engine->CreateNode("Stage");
        stage->Stretch();
        Frames(1);
    }
    void TearDown() override {
        engine.reset();
        test_support::ResetGameGlobals(424242);
        UiFixture::TearDown();
    }

    std::shared_ptr<InstanceCard> Card(const std::string& baseKey, int rank = -1, bool alive = true) {
        auto card = CardDB::GetBaseCard(baseKey)->CreateInstanceCard(rank);
        if (alive) CardDB::AddToMyCards_alive(card);
        return card;
    }
    // A view of the card in a slot of the given size, one frame on.
    CombatCardController* View(const std::shared_ptr<InstanceCard>& card, Vec2 slot = {240, 300}) {
        Node* zone = stage->CreateChild("Zone");
        zone->Place({0.5f, 0.5f}, {0, 0}, slot);
        auto* view = CombatCardControllerTemplateManager::Instance()->CreateNewAsChild(zone, card);
        Frames(1);
        return view;
    }
};

} // namespace korvane::testing
