// The card view: each card type's face, the fallback picture, flips, numbered animations
// timed by their clips, and the machines' gloats.
#include "CardFixture.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/KorvaneUtility.h"
#include "core/LogCapture.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "platform/Skeleton.h"
#include "ui/cards/CardAnimationClip.h"
#include "ui/cards/CombatCardAnimHandler.h"
#include "ui/cards/CombatCardControllerAnimInfoManager.h"
#include "ui/cards/CombatCardImageManager.h"

namespace korvane::testing {
namespace {

// A face may lack an image altogether, so a null reference counts as not shown, the same as an
// inactive node or an image without a sprite.
bool Shows(const Ref<Image>& i) { return i && i->node()->activeInHierarchy() && i->sprite; }
std::string SpriteOf(const Ref<Image>& i) { return i && i->sprite ? i->sprite->name() : ""; }

// Each row makes a card, views it and compares the face with the row. What the card itself can
// tell (name, picture, top layer, hit points) is read from the card, so only what depends on the
// type is spelled out in the table.
TEST_F(CardFixture, EveryCardTypeShowsItsOwnFace) {
    // The suit flag answers for two things at once, the suit image and the strip on the left. The
    // rank is the number given to the instance card, and how it is written on the face depends on
    // the type.
    struct Case {
        const char* key;
        CardType type;
        int rank;
        bool suit, leader, hitPoints;
        std::string suitArt;
    } cases[] = {
        {"troop_melee_captain", CardType::Troop, 11, true, true, false, "suit_troop_melee"},
        {"troop_support_medic", CardType::Troop, 3, true, false, false, "suit_troop_support"},
        {"ash_bulwark", CardType::Ashgrid, 8, true, false, true, "suit_korvane_tank"},
        {"tool_machete", CardType::Tool, 5, false, false, false, ""},
        {"mre_crate", CardType::Supplies, 35, false, false, false, ""},
        {"schem_machete", CardType::Schematic, 2, false, false, false, ""},
        {"story_dog_tags", CardType::Story, 0, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto card = Card(c.key, c.rank);
        CombatCardController* v = View(card);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->cardType, c.type);
        EXPECT_EQ(v->connectedInstanceCard(), card);
        EXPECT_EQ(v->nameText->text(), card->specificName());
        EXPECT_EQ(SpriteOf(v->frontBackgroundImage), card->imagename());
        EXPECT_EQ(Shows(v->frontBackgroundImageOptionalFront), !card->imagetoplayername().empty());
        EXPECT_EQ(Shows(v->suitImage), c.suit);
        EXPECT_EQ(SpriteOf(v->suitImage), c.suitArt);
        EXPECT_EQ(Shows(v->frontLeftStripImage), c.suit);
        EXPECT_EQ(Shows(v->leaderbadgeImage), c.leader);
        // Supplies print the number as it is, so 35 reads "35". Story cards hide the rank text,
        // and the other types go through RankToString.
        if (c.type == CardType::Supplies) {
            EXPECT_EQ(v->rankText->text(), std::to_string(c.rank));
        } else if (c.type == CardType::Story) {
            EXPECT_FALSE(v->rankText->node()->activeInHierarchy());
        } else {
            EXPECT_EQ(v->rankText->text(), KorvaneUtility::RankToString(c.rank));
        }
        // The text is optional, so the null test has to come first: a face without one must count
        // as hidden and not be dereferenced.
        EXPECT_EQ(v->hitPointsText && v->hitPointsText->node()->activeInHierarchy(), c.hitPoints);
        if (c.hitPoints) {
            EXPECT_EQ(v->hitPointsText->text(), std::to_string(card->baseHitPoints()));
        }
        EXPECT_TRUE(v->frontOfCard->activeSelf());
        EXPECT_FALSE(v->backOfCard->activeSelf());
        EXPECT_EQ(v->node()->name(), "CardSelected");
    }
}

TEST_F(CardFixture, ATroopCarriesItsToolAndTheViewKeepsTheCardsProportionsInAnySlot) {
    auto troop = Card("troop_ranged_rifleman", 6);
    auto tool = Card("tool_crossbow", 6);
    Node* zone = stage->CreateChild("Wide");
    // The slot is wider than the card's proportions, so its height is the limit: the card comes
    // out 300 high and 300 * kAspect wide, with the rest of the 500 left empty.
    zone->Place({0.5f, 0.5f}, {0, 0}, {500, 300});
    // Made from the type and not from a card, so that ConnectTroop can hand over the troop and its
    // tool together.
    auto* v = CombatCardControllerTemplateManager::Instance()->CreateNewAsChild(zone, CardType::Troop);
    v->ConnectTroop(troop, tool);
    Frames(1);
    EXPECT_TRUE(Shows(v->toolImage));
    EXPECT_EQ(SpriteOf(v->toolImage), "tool_crossbow");
    Vec2 card = v->motion->RectSize();
    EXPECT_FLOAT_EQ(card.x / card.y, CombatCardController::kAspect);
    EXPECT_FLOAT_EQ(card.y, 300.0f);
    // Too narrow to read its description; a close-up shows it.
    EXPECT_FALSE(v->flavorText->node()->activeSelf());
    // Only the slot changes and nothing is connected again, so the view has to notice its new size
    // by itself in the frames that follow.
    zone->size = {800, 800};
    Frames(2);
    EXPECT_TRUE(v->flavorText->node()->activeSelf());
    EXPECT_EQ(v->flavorText->text(), troop->baseDescription());
    // The same view is connected again without a tool, and the picture left from the earlier
    // connection must go.
    v->ConnectTroop(troop, nullptr);
    EXPECT_FALSE(Shows(v->toolImage));
}

TEST_F(CardFixture, AMissingPictureShowsTheFallbackCardAndSaysWhichWasMissing) {
    auto base = BaseCard::CreateBaseCard("troop_lost", CardType::Troop, "Lost", "Lost", "", Gender::Male, Suit::Tank, 2,
                                         4, 0, 0, "no_such_picture", std::nullopt, false, TimeSpan::Zero(), "", 0);
    // Card() looks the base card up by its key, so it has to be in CardDB before the view is made.
    CardDB::UpdateBaseCard(base);
    // The capture must be in place before the view is made, because the warning comes while the
    // card's picture is looked up.
    LogCapture log;
    auto* v = View(Card("troop_lost"));
    EXPECT_EQ(SpriteOf(v->frontBackgroundImage), "card_fallback");
    EXPECT_TRUE(log.HasWarningContaining("Card references missing image : no_such_picture"));
    EXPECT_FALSE(Shows(v->frontBackgroundImageOptionalFront)) << "a missing top layer has no fallback";
}

TEST_F(CardFixture, AFlipShowsTheOtherFaceAtItsTurningPointAndNotBefore) {
    auto* v = View(Card("troop_tank_wall", 4));
    // Puts the back up without an animation, which gives the flip below a known face to start
    // from.
    v->RequestShowFrontImmediate(false);
    EXPECT_FALSE(v->frontOfCard->activeSelf());
    EXPECT_TRUE(v->backOfCard->activeSelf());
    for (auto& g : v->backOfCardGlows) EXPECT_TRUE(g->activeSelf());
    for (auto& g : v->frontOfCardGlows) EXPECT_FALSE(g->activeSelf());

    v->RequestShowFrontOnNextFlipTag(true);
    // Two different questions: showingFront() tells which face was asked for last, frontShown()
    // which one is visible now. They disagree from the request until the clip's turning point.
    EXPECT_TRUE(v->showingFront());
    EXPECT_FALSE(v->frontShown()) << "the face waits for the flip";
    const float length = v->TriggerAnimation(eCombatCardAnimation::TroopReveal);
    const CardAnimationClip* clip =
        CombatCardControllerAnimInfoManager::Instance()->Clip(int(eCombatCardAnimation::TroopReveal));
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->flipTime);
    EXPECT_FLOAT_EQ(length, clip->duration);
    // Seconds become frames at 60 a second, less a margin of 3 that also absorbs the rounding
    // down. A turning point at 0.5 s would be frame 30: 27 frames run with the old face, and the 6
    // after them reach frame 33, past the turn.
    const int before = int(*clip->flipTime * 60.0f) - 3;
    Frames(before);
    EXPECT_FALSE(v->frontShown());
    EXPECT_LT(v->motion->localScale.x, 0.5f) << "edge-on as it turns";
    Frames(6);
    EXPECT_TRUE(v->frontShown());
    EXPECT_TRUE(v->frontOfCard->activeSelf());
    // A whole clip length on top of the frames already run, so the animation has surely ended and
    // the card must be back at full width.
    Frames(int(length * 60));
    EXPECT_FALSE(v->myAnimHandler->playing());
    EXPECT_NEAR(v->motion->localScale.x, 1.0f, 0.001f);

    // An animation without a turning point leaves the face alone.
    v->RequestShowFrontOnNextFlipTag(false);
    v->TriggerAnimation(eCombatCardAnimation::TroopHit);
    Frames(40);
    EXPECT_TRUE(v->frontShown());
}

TEST_F(CardFixture, AnimationLengthsComeFromTheClipFileAndAnUnknownNumberLastsOneSecond) {
    // The file is parsed here a second time, apart from the manager, so the expected lengths do
    // not come from the code under test.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/assets/animations/card_clips.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto file = nlohmann::json::parse(ss.str());
    auto* info = CombatCardControllerAnimInfoManager::Instance();
    // The equal counts and the loop work together: the loop finds a clip of the right length for
    // each enum entry, and the count shows that the manager holds no more than those.
    EXPECT_EQ(info->usedAnimations.size(), EnumTraits<eCombatCardAnimation>::Entries().size());
    for (const auto& e : EnumTraits<eCombatCardAnimation>::Entries()) {
        SCOPED_TRACE(std::string(e.name));
        ASSERT_TRUE(file["clips"].contains(std::string(e.name)));
        EXPECT_FLOAT_EQ(info->GetLength(e.value), file["clips"][std::string(e.name)]["duration"].get<float>());
    }
    EXPECT_FLOAT_EQ(info->GetLength(0), 1.0f);
    EXPECT_FLOAT_EQ(info->GetLength(99), 1.0f);
    auto* v = View(Card("ash_hound", 5));
    EXPECT_FLOAT_EQ(v->TriggerAnimation(99), 1.0f);

    // A clip file with faults: the good clips stay, each bad one is named.
    LogCapture log;
    // One good clip, then one fault in each: a negative duration, a flip at 0.9 s in a clip of 0.4
    // s, a track of an unknown kind, key times that run backwards (0.3 then 0.1), and a clip whose
    // only fault is its name.
    info->LoadClips(R"({"clips": {
        "CardSelect": {"duration": 0.5},
        "TroopHit": {"duration": -1},
        "TroopPlace": {"duration": 0.4, "flip": 0.9},
        "TroopAttack": {"duration": 0.4, "tracks": {"wobble": [[0, 1]]}},
        "TroopDeath": {"duration": 0.4, "tracks": {"alpha": [[0.3, 1], [0.1, 0]]}},
        "Moonwalk": {"duration": 2}}})",
                    "broken clips");
    EXPECT_FLOAT_EQ(info->GetLength(eCombatCardAnimation::CardSelect), 0.5f);
    for (auto bad : {eCombatCardAnimation::TroopHit, eCombatCardAnimation::TroopPlace, eCombatCardAnimation::TroopAttack,
                     eCombatCardAnimation::TroopDeath})
        EXPECT_FLOAT_EQ(info->GetLength(bad), 1.0f) << EnumNameString(bad);
    // For the unknown track the warning must name the track, for the others the clip.
    for (const char* name : {"\"TroopHit\"", "\"TroopPlace\"", "\"wobble\"", "\"TroopDeath\"", "\"Moonwalk\""})
        EXPECT_TRUE(log.HasWarningContaining(name)) << name;
}

TEST_F(CardFixture, AMachineWithoutAGloatPlaysItsSuitsFallbackForThatLong) {
    auto* info = CombatCardControllerAnimInfoManager::Instance();
    struct Case {
        const char* key;
        eCombatCardAnimation fallback;
    } cases[] = {
        {"ash_bulwark", eCombatCardAnimation::MissingGloatFallback_Korvane_Tank},
        {"ash_needler", eCombatCardAnimation::MissingGloatFallback_Korvane_Air},
        {"ash_hound", eCombatCardAnimation::MissingGloatFallback_Korvane},
        {"ash_pod", eCombatCardAnimation::MissingGloatFallback_Korvane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A precondition: with skeleton data under this name the machine would play its own gloat
        // and the fallback would never be reached. A machine that is given one has to leave this
        // table.
        ASSERT_EQ(Resources::LoadSkeletonData(std::string("GLOAT_") + c.key + "_SkeletonData"), nullptr);
        auto* v = View(Card(c.key, 6));
        EXPECT_FLOAT_EQ(v->ShowSkeletalGloatAnimation(), info->GetLength(c.fallback));
        Frames(1);
        EXPECT_EQ(v->myAnimHandler->currentAnimation(), int(c.fallback));
        EXPECT_FALSE(v->skeletalAnimationShowing());
    }
    // Cards of other types have no gloat at all.
    EXPECT_FLOAT_EQ(View(Card("troop_tank_wall", 2))->ShowSkeletalGloatAnimation(), 0.0f);
}

TEST_F(CardFixture, AMachineWithAGloatShowsItsSkeletonForTheAnimationsLengthThenHidesIt) {
    auto data = Resources::LoadSkeletonData("GLOAT_ash_overseer_SkeletonData");
    ASSERT_NE(data, nullptr);
    const auto* clip = data->FindAnimation("animation");
    ASSERT_NE(clip, nullptr);
    auto* v = View(Card("ash_overseer", 12));
    EXPECT_FALSE(v->skeletalAnimationShowing());
    EXPECT_FLOAT_EQ(v->ShowSkeletalGloatAnimation(), clip->duration);
    EXPECT_TRUE(v->skeletalAnimationShowing());
    // Stops 6 frames short of the end, and the 12 below go 6 past it. For a clip of 2 s that is
    // frame 114, still showing, and frame 126, hidden.
    Frames(int(clip->duration * 60) - 6);
    EXPECT_TRUE(v->skeletalAnimationShowing());
    EXPECT_NE(v->skeletalLayerController->GetCurrent(0), nullptr);
    Frames(12);
    EXPECT_FALSE(v->skeletalAnimationShowing());
    // Connecting another card stops a gloat at once.
    v->ShowSkeletalGloatAnimation();
    // No frame runs between this and the check, so the connection itself must hide the skeleton
    // and not a later update.
    v->ConnectAshgrid(Card("ash_reaper", 3));
    EXPECT_FALSE(v->skeletalAnimationShowing());
    EXPECT_FLOAT_EQ(v->ShowSkeletalAnimation(""), 0.0f);
}

TEST_F(CardFixture, TappingAViewRaisesItsSelectionAndAnUnknownTypeMakesNoView) {
    auto* v = View(Card("troop_melee_brawler", 7));
    CombatCardController* selected = nullptr;
    v->onCardSelected.Add(v, [&](CombatCardController* c) { selected = c; });
    engine->input().TapNode(v->node());
    Frames(1);
    EXPECT_EQ(selected, v);
    EXPECT_EQ(CombatCardControllerTemplateManager::Instance()->CreateNewAsChild(stage, CardType::INVALID), nullptr);
}

TEST_F(CardFixture, AnAnimatedCardDrawsItsPictureFromTheTextureMadeForItsRestingSize) {
    auto* v = View(Card("ash_juggernaut", 9), {300, 375});
    Frames(2);
    auto art = v->frontBackgroundImage->sprite;
    ASSERT_NE(art, nullptr);
    // The count belongs to the sprite, which both views of this picture share, so it is taken as a
    // baseline and compared later, not assumed to be one.
    const int made = art->rasterCount();
    EXPECT_GT(made, 0);
    v->TriggerAnimation(eCombatCardAnimation::KorvaneAttack);
    Frames(20);
    // Shows that the scale really is changing; without it an unchanged count would prove nothing.
    EXPECT_NE(v->motion->localScale.x, 1.0f) << "mid-lunge";
    v->TriggerAnimation(eCombatCardAnimation::KorvaneReveal);
    Frames(60);
    EXPECT_EQ(art->rasterCount(), made) << "no new texture per frame of the animation";
    // A card shown at another size does get art for its pixels.
    View(Card("ash_juggernaut", 4), {480, 600});
    Frames(1);
    EXPECT_EQ(art->rasterCount(), made + 1);
}


TEST_F(CardFixture, ACardMovingToAPlaceOfAnotherSizeKeepsItsPictureUntilItArrives) {
    auto* v = View(Card("troop_ranged_archer", 6), {128, 160});
    Frames(2);
    auto art = v->frontBackgroundImage->sprite;
    ASSERT_NE(art, nullptr);
    const int made = art->rasterCount();
    // The place it moves to grows over a third of a second, as a tween to a larger place does.
    Node* zone = v->node()->parent();
    for (int i = 1; i <= 20; ++i) {
        // Both sides grow in step, 6 to 7.5, so the slot keeps its 4:5 shape from 128 x 160 to 248
        // x 310 and only the size differs from frame to frame.
        zone->size = {128 + 6.0f * float(i), 160 + 7.5f * float(i)};
        Frames(1);
    }
    EXPECT_EQ(art->rasterCount(), made) << "no texture for each size on the way";
    // The first frame in which the slot is the same size as in the frame before. That is what
    // counts as arriving, and the ten frames after it must add nothing more.
    Frames(1);
    EXPECT_EQ(art->rasterCount(), made + 1) << "one for the size it arrived at";
    Frames(10);
    EXPECT_EQ(art->rasterCount(), made + 1);
}

} // namespace
} // namespace korvane::testing
