/*
 * Builds the standard card view in code: a root with the controller, animator, handler and button,
 * and under it a motion node that carries the front and the back. Places are given as fractions of
 * the card, so one layout serves every size. Pictures that depend on the card are created empty
 * and filled in later by the controller's Connect methods. The order in which children are created
 * is also their order on the card, and the root is woken only after all references are set.
 */
#include "ui/cards/CombatCardTemplates.h"

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Skeleton.h"
#include "ui/cards/CardArtImage.h"
#include "ui/cards/CombatCardAnimHandler.h"
#include "ui/cards/CombatCardController.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/LocationTargetMover.h"

namespace korvane {

namespace {
// A rect of the card in fractions of its width and height, from its top-left.
Node* Area(Node* n, float x0, float y0, float x1, float y1) {
    // The anchors alone define the rect, so size and offset are zeroed. On a card of 240 by 300
    // the art from 0.035, 0.028 to 0.965, 0.972 leaves a margin of 8.4 on each side and measures
    // 223.2 by 283.2.
    n->SetAnchors({x0, y0}, {x1, y1});
    n->size = {0, 0};
    n->anchoredPosition = {0, 0};
    return n;
}

// Pictures on the card: rasterised for the card at rest (its motion node's own scale left out).
Image* Art(Node* motion, Node* parent, const std::string& name, const std::string& sprite, float x0, float y0, float x1, float y1,
           bool keepAspect = false) {
    Node* n = Area(parent->CreateChild(name), x0, y0, x1, y1);
    auto* image = n->AddComponent<CardArtImage>();
    image->animatedNode = motion;
    // The picture is kept out of hit testing, as the button that takes the tap sits on the root.
    image->raycastTarget = false;
    image->preserveAspect = keepAspect;
    // An empty name leaves the image without a sprite until a card is connected.
    if (!sprite.empty()) image->SetSpriteByName(sprite);
    return image;
}

// Card text scales with the card: from its class's size down to what a small card holds.
Label* CardText(Node* parent, const std::string& name, TextClass cls, Color color, float x0, float y0, float x1,
                float y1) {
    Label* l = Kit::Text(parent, name, cls);
    Area(l->node(), x0, y0, x1, y1);
    l->SetColor(color);
    l->SetAutoSize(true, 7.0f, Theme::FontSize(cls));
    return l;
}

// Two glows per face, dark until an animation lights them: a soft halo and a bright rim.
std::vector<Ref<Node>> Glows(Node* motion, Node* face, std::vector<Ref<CanvasGroup>>& groups) {
    std::vector<Ref<Node>> out;
    Node* halo = face->CreateChild("GlowHalo");
    halo->Stretch(-26);
    auto* haloArt = halo->AddComponent<CardArtImage>();
    haloArt->animatedNode = motion;
    haloArt->SetSpriteByName("ui_glow");
    haloArt->raycastTarget = false;
    groups.push_back(halo->AddComponent<CanvasGroup>());
    groups.back()->alpha = 0;
    // The halo goes beneath the rest of the face, so only its spill around the edge is seen.
    halo->SetAsFirstSibling();
    Node* rim = face->CreateChild("GlowRim");
    rim->Stretch(-3);
    auto* rimArt = rim->AddComponent<CardArtImage>();
    rimArt->animatedNode = motion;
    rimArt->SetSpriteByName("card_glow_rim");
    rimArt->raycastTarget = false;
    groups.push_back(rim->AddComponent<CanvasGroup>());
    groups.back()->alpha = 0;
    out.push_back(halo);
    out.push_back(rim);
    return out;
}
} // namespace

CombatCardController* CombatCardTemplates::Build(Node* parent, CardType type) {
    // Also turns away numbers beyond the last type with a view, so Story has to stay the highest
    // type handled here.
    if (type == CardType::INVALID || int(type) > int(CardType::Story)) return nullptr;
    // Made inactive and filled in before it wakes, so the view starts with all its parts.
    Node* root = parent->CreateChild("CardSelected", false);
    root->Stretch();
    auto* view = root->AddComponent<CombatCardController>();
    view->cardType = type;
    auto* animator = root->AddComponent<Animator>();
    auto* handler = root->AddComponent<CombatCardAnimHandler>();
    root->AddComponent<LocationTargetMover>();
    auto* button = root->AddComponent<Button>();
    button->pressedScale = 0.97f;
    Ref<CombatCardController> self = view;
    button->onClick.Add(self.get(), [self] {
        // The reference is looked up again at each tap, so a view that is gone by then is not
        // called.
        if (CombatCardController* v = self.get()) v->CardSelected();
    });

    // This node gets no stretch here, because the controller's Layout sizes it to the card's
    // proportions.
    Node* motion = root->CreateChild("Motion");
    auto* motionGroup = motion->AddComponent<CanvasGroup>();
    std::vector<Ref<CanvasGroup>> glowGroups;

    // --- front
    Node* front = motion->CreateChild("Front");
    front->Stretch();
    view->frontOfCardGlows = Glows(motion, front, glowGroups);
    view->frontBackgroundImage = Art(motion, front, "Art", "", 0.035f, 0.028f, 0.965f, 0.972f);
    view->frontBackgroundImageOptionalFront = Art(motion, front, "ArtTop", "", 0.035f, 0.028f, 0.965f, 0.972f);
    // Only this type has a gloat layer. For the others the references stay empty and
    // ShowSkeletalGloatAnimation returns 0.
    if (type == CardType::Ashgrid) {
        Node* layer = Area(front->CreateChild("Gloat"), 0.5f, 0.5f, 0.5f, 0.5f);
        // Set after Area, which zeroes the size. The layer keeps the size of the pictures and is
        // scaled by Layout; placed between the art and the strip, it moves over the picture but
        // under the name band and the frame.
        layer->size = {240, 300};
        view->skeletalLayerOfCard = layer;
        view->skeletalLayerController = layer->AddComponent<SkeletonAnimation>();
    }
    view->frontLeftStripImage = Art(motion, front, "Strip", "", 0.035f, 0.028f, 0.095f, 0.972f);
    Art(motion, front, "NameBand", "card_nameband", 0.035f, 0.64f, 0.965f, 0.972f);
    Art(motion, front, "Frame", "card_frame", 0, 0, 1, 1);

    // The corner: rank (or supply value) on a plate, the suit mark beneath it.
    const bool wideCorner = type == CardType::Supplies;
    // A supply value needs more room than a rank: on a card 240 wide the plate is 69.6 wide for
    // supplies and 48 for the others. The text is a child of the plate, so its fractions are those
    // of the plate.
    Node* corner = Art(motion, front, "RankPlate", "card_rank_plate", 0.07f, 0.045f, wideCorner ? 0.36f : 0.27f, 0.19f)->node();
    view->rankText = CardText(corner, "Rank", TextClass::eNumber, Theme::kBone, 0.08f, 0.06f, 0.92f, 0.94f);
    view->suitImage = Art(motion, front, "Suit", "", 0.085f, 0.20f, 0.255f, 0.335f, true);
    view->leaderbadgeImage = Art(motion, front, "LeaderBadge", "", 0.75f, 0.04f, 0.95f, 0.2f, true);

    // The name on the band at the foot, the description under it on a card large enough.
    view->nameText = CardText(front, "Name", TextClass::eSubheader, Theme::kBone, 0.12f, 0.78f, 0.9f, 0.86f);
    view->flavorText = CardText(front, "Flavor", TextClass::eSmall, Theme::kText, 0.12f, 0.86f, 0.9f, 0.95f);
    // Raises the smallest size from 7 to 9. A description that does not fit at 9 is hidden by the
    // controller's Update instead of shrinking further.
    view->flavorText->SetAutoSize(true, 9.0f, Theme::FontSize(TextClass::eSmall));

    if (type == CardType::Troop) {
        Node* toolMark = Art(motion, front, "ToolMark", "card_tool_plate", 0.72f, 0.55f, 0.95f, 0.74f, true)->node();
        // The tool must stay a direct child of its plate, because the controller shows and hides
        // the pair through the parent. The hit points below depend on the same arrangement.
        view->toolImage = Art(motion, toolMark, "Tool", "", 0.18f, 0.18f, 0.82f, 0.82f, true);
        toolMark->SetActive(false);
    }
    if (type == CardType::Ashgrid) {
        Node* plate = Art(motion, front, "HitPoints", "card_hp_plate", 0.70f, 0.53f, 0.95f, 0.74f, true)->node();
        view->hitPointsText = CardText(plate, "Value", TextClass::eNumber, Theme::kBone, 0.2f, 0.22f, 0.8f, 0.78f);
        plate->SetActive(false);
    }
    // Uses the same place as the suit mark, which is free here since ConnectSupplies never sets
    // one.
    if (type == CardType::Supplies) Art(motion, front, "SuppliesIcon", "icon_supplies", 0.085f, 0.2f, 0.255f, 0.335f, true);
    // A story card has no rank, and ConnectStory writes none, so the whole plate is switched off.
    if (type == CardType::Story) view->rankText->node()->parent()->SetActive(false);
    // Everything created since Glows lies over the rim, so the rim is raised to the top once the
    // face is complete.
    view->frontOfCardGlows.back()->SetAsLastSibling();

    // --- back
    Node* back = motion->CreateChild("Back");
    back->Stretch();
    view->backOfCardGlows = Glows(motion, back, glowGroups);
    Art(motion, back, "BackImage", "card_back", 0.035f, 0.028f, 0.965f, 0.972f);
    Art(motion, back, "Frame", "card_frame", 0, 0, 1, 1);
    view->backOfCardGlows.back()->SetAsLastSibling();

    view->motion = motion;
    view->frontOfCard = front;
    view->backOfCard = back;
    view->myAnimHandler = handler;
    view->animationController = animator;
    view->button = button;
    handler->view = view;
    handler->controller = animator;
    handler->motion = motion;
    handler->motionGroup = motionGroup;
    handler->glows = glowGroups;
    // Must come after the wiring above. Awake sets the faces through these references; if they
    // were still empty it would record the front as shown without hiding the back, and later
    // requests for the front would return early.
    root->SetActive(true);
    return view;
}

} // namespace korvane
