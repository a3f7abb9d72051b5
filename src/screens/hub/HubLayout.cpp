/*
 * Builds the hub's node tree in code and wires its components together. HubLayout::Build adds the
 * tab manager first, because the header and the tab buttons keep a reference to it, then makes the
 * four tab panels, the shared header and footer, and the button row. Each tab builder gets its
 * root from Tab, hangs panels and lists on it, and hands labels, scroll views and widget templates
 * to the components that use them later. Vertical positions run downwards, with anchor 0 at the
 * parent's top and 1 at its bottom. Click handlers capture a Ref and test it before calling.
 */
#include "screens/hub/HubLayout.h"

#include <cctype>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "screens/camp/Widget_ReplicatorStatus.h"
#include "screens/hub/GameTabHubWidgetController.h"
#include "screens/hub/GameTabHubWidget_CardRosterRow.h"
#include "screens/hub/GameTabHubWidget_CardTypeHeader.h"
#include "screens/hub/GameTabHubWidget_MissionStatus.h"
#include "screens/hub/GameTabHubWidget_NewMission.h"
#include "screens/hub/GameTabHubWidget_StartIndividualMission.h"
#include "screens/hub/GameTabTeamWidgetController.h"
#include "screens/hub/GameTabToolsWidget.h"
#include "screens/hub/GameTabTroopWidget.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/GameTab3DBlender.h"
#include "ui/tabs/GameTabCommon.h"
#include "ui/tabs/GameTabManager.h"
#include "ui/tabs/GameTabNotificationWidget.h"
#include "ui/tabs/GameTabSwitcher.h"
#include "ui/tabs/GameTabSwitcherObject.h"
#include "ui/tabs/GameTab_Base.h"
#include "ui/tabs/GameTab_Vault.h"
#include "ui/widgets/Carousel.h"
#include "ui/widgets/KineticScrollView.h"
#include "ui/widgets/Widget_BaseTopSupply.h"

namespace korvane {

namespace {
// A band of the parent from `top` below its top edge to `bottom` above its bottom edge.
Node* Band(Node* n, float top, float bottom) {
    // With anchors at both edges the size is an offset from the parent's own. A top of 112 and a
    // bottom of 230 give -342, so a parent 1920 tall leaves a band of 1578. The pivot on the top
    // edge lets the position be simply the distance from the top.
    n->SetAnchors({0, 0}, {1, 1});
    n->pivot = {0.5f, 0};
    n->anchoredPosition = {0, top};
    n->size = {0, -(top + bottom)};
    return n;
}
// A strip across the parent, `height` tall, `top` below its top edge.
Node* Strip(Node* n, float top, float height, float inset = 0) {
    // The width follows the parent less the inset on both sides: an inset of 20 makes the strip 40
    // narrower, still centred. The height is fixed because both anchors lie on the top edge.
    n->SetAnchors({0, 0}, {1, 0});
    n->pivot = {0.5f, 0};
    n->anchoredPosition = {0, top};
    n->size = {-2 * inset, height};
    return n;
}

std::string Lower(std::string s) {
    // The cast is needed because tolower is undefined for a negative char other than EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Texts(const std::string& prefix) {
    std::vector<std::string> out;
    // Keys are numbered from 0 and the first missing number ends the list, so a gap hides the
    // texts after it. With no number 0 the result is empty.
    for (int i = 0; Strings::Has(prefix + std::to_string(i)); ++i) out.push_back(Strings::Get(prefix + std::to_string(i)));
    return out;
}

template <class T>
T* Tab(Node* area, const char* name, eGameTab tab, bool initiallyActive) {
    // Every tab root fills the area, so the tabs lie on top of one another and are told apart by
    // which is showing.
    Node* n = area->CreateChild(name, false);
    n->Stretch();
    n->AddComponent<CanvasGroup>();
    auto* t = n->AddComponent<T>();
    // The tab buttons take their names from EnumNameString as well, which is what lets a button's
    // name be matched to a tab.
    t->myTabNameAsString = EnumNameString(tab);
    t->tabHeaderString = Strings::Get("hub.tab." + EnumNameString(tab) + ".header");
    t->initiallyActive = initiallyActive;
    return t;
}

// A section title over part of a tab.
void SectionTitle(Node* parent, const char* name, const std::string& text, float top) {
    // The strip is 40 tall, so a title at 144 ends at 184, just above a panel that starts at 188.
    Label* l = Kit::Text(Strip(parent->CreateChild(name), top, 40, Theme::kMargin), "Text", TextClass::eSubheader, text);
    l->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
}

KineticScrollView* ScrollList(Node* parent, const char* name) {
    Node* view = parent->CreateChild(name);
    auto* sv = view->AddComponent<KineticScrollView>();
    sv->vertical = true;
    // The view and its content are separate nodes: callers place the view, while the hub lists
    // grow the content's height as they add bands.
    sv->content = view->CreateChild("Content");
    return sv;
}

// A counter the player taps: an icon, a number and its caption on a raised panel.
Label* Counter(Node* parent, const std::string& operation, const char* icon, const std::string& caption, float x0,
               float x1) {
    // The operation becomes the button's node name, by which BuildBaseTab finds it again to attach
    // the click.
    Button* b = Kit::TouchArea(parent, operation, "");
    // x0 and x1 are fractions of the row's width. Taking kGap off the width keeps neighbouring
    // counters apart.
    b->node()->SetAnchors({x0, 0}, {x1, 1});
    b->node()->size = {-Theme::kGap, 0};
    Node* panel = Kit::Panel(b->node(), "Panel", PanelStyle::eRaised);
    panel->Stretch();
    Kit::Picture(panel, "Icon", icon)->node()->Place({0, 0.5f}, {Theme::kPad, 0}, {76, 76});
    Label* count = Kit::Text(panel, "Count", TextClass::eNumber, "0");
    count->node()->SetAnchors({0, 0.08f}, {1, 0.62f});
    // The right edge sits kPad inside the panel and the left edge kPad + 96 from its left side,
    // which clears the 76 wide icon. The caption below uses the same column, so the two line up.
    count->node()->size = {-(Theme::kPad + 96 + Theme::kPad), 0};
    count->node()->pivot = {1, 0.5f};
    count->node()->anchoredPosition = {-Theme::kPad, 0};
    count->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Label* cap = Kit::Text(panel, "Caption", TextClass::eCaption, caption);
    cap->node()->SetAnchors({0, 0.58f}, {1, 0.92f});
    cap->node()->size = {-(Theme::kPad + 96 + Theme::kPad), 0};
    cap->node()->pivot = {1, 0.5f};
    cap->node()->anchoredPosition = {-Theme::kPad, 0};
    cap->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    // The number is returned rather than the button; callers reach the panel through its parent.
    return count;
}

// --- the four tabs

GameTab* BuildMapTab(Node* area) {
    auto* tab = Tab<GameTab>(area, "MapTab", eGameTab::eMap, false);
    Node* n = tab->node();
    Node* frame = Kit::Panel(n, "MapFrame", PanelStyle::eInset);
    // The frame ends at 16 + 720 = 736, which leaves 16 above the dispatches at 752.
    Strip(frame, 16, 720, Theme::kMargin);
    Image* map = Kit::Picture(frame, "Map", "hub_map");
    map->node()->Stretch(10);
    // The picture fills the frame's inner area even where its proportions differ.
    map->preserveAspect = false;

    // The map was made for a 3D table; the companion is kept but stays off in this build.
    auto* blender = n->AddComponent<GameTab3DBlender>();
    Node* camera = n->CreateChild("Map3DCamera", false);
    Node* object = n->CreateChild("Map3DTable", false);
    Node* view = frame->CreateChild("Map3DView", false);
    view->Stretch(10);
    // The blender gets its references although the nodes stay off, so its fields are complete.
    blender->target3dCamera = camera;
    blender->target3dObject = object;
    blender->displayedRenderTexture = view->AddComponent<Image>(Color::Clear());

    // Dispatches from the scouts, in a carousel under the map.
    Node* notices = Kit::Panel(n, "Dispatches", PanelStyle::eRaised);
    Strip(notices, 752, 172, Theme::kMargin);
    auto* widget = notices->AddComponent<GameTabNotificationWidget>();
    Carousel* carousel = Carousel::Build(notices, "Carousel", CarouselDirection::eHorizontal, true);
    carousel->node()->Stretch(12);
    widget->widgetCarousel = carousel;
    // Makes one page of the carousel. The copy number picks the body text and the node's name,
    // while the title is the same for every copy. It captures nothing, so the widget can keep it
    // after this function returns.
    auto notice = [](Node* parent, int copy) {
        Node* root = parent->CreateChild("Dispatch" + std::to_string(copy), false);
        root->Stretch();
        Kit::Picture(root, "Icon", "icon_missions")->node()->Place({0, 0.5f}, {72, 0}, {72, 72});
        Label* title = Kit::Text(root, "Title", TextClass::eSubheader, Strings::Get("hub.map.dispatch.title"));
        title->node()->SetAnchors({0, 0.06f}, {1, 0.4f});
        // The text column starts 160 from the left, beyond the icon, and ends 70 short of the
        // right edge: 160 + 70 = 230.
        title->node()->size = {-230, 0};
        title->node()->pivot = {1, 0.5f};
        title->node()->anchoredPosition = {-70, 0};
        title->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
        Label* body = Kit::Text(root, "Body", TextClass::eBody, Strings::Get("hub.map.dispatch." + std::to_string(copy)));
        body->node()->SetAnchors({0, 0.4f}, {1, 0.96f});
        body->node()->size = {-230, 0};
        body->node()->pivot = {1, 0.5f};
        body->node()->anchoredPosition = {-70, 0};
        body->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);
        return root;
    };
    widget->placeholderTemplate = notice;
    // Copy 0 is made here under the panel itself; the widget receives it together with the
    // template for further copies.
    widget->placeholderWidget = notice(notices, 0);
    return tab;
}

GameTab* BuildVaultTab(Node* area) {
    auto* tab = Tab<GameTab_Vault>(area, "VaultTab", eGameTab::eVault, false);
    Node* n = tab->node();
    Kit::Picture(n, "Emblem", "hub_vault_emblem")->node()->Place({0.5f, 0}, {0, 30}, {360, 360});
    Label* motto = Kit::Plaque(n, "Motto", Strings::Get("hub.vault.motto"), TextClass::eCaption);
    // Kit::Plaque hands back the label inside the plaque, so its parent is the node to place.
    motto->node()->parent()->Place({0.5f, 0}, {0, 404}, {460, 54});
    motto->SetColor(Theme::kBrass);
    // Each row ties a plate to the label field of the tab that will show its number. Storing the
    // field's address lets one loop fill three different members.
    struct Stat {
        const char* name;
        const char* icon;
        const char* caption;
        Ref<Label>* target;
    } stats[] = {
        {"DaysSurvived", "icon_days", "hub.vault.days", &tab->daysSurvivedText},
        {"MissionsCompleted", "icon_missions", "hub.vault.missions", &tab->missionsCompletedText},
        {"KorvanesKilled", "icon_kills", "hub.vault.kills", &tab->korvanesKilledText},
    };
    float top = 476;
    for (const auto& s : stats) {
        Node* plate = Kit::Panel(n, s.name, PanelStyle::eRaised);
        Strip(plate, top, 132, Theme::kMargin * 2);
        // The plate is for reading, so its image does not catch touches.
        plate->GetComponent<Image>()->raycastTarget = false;
        Kit::Picture(plate, "Icon", s.icon)->node()->Place({0, 0.5f}, {Theme::kPad, 0}, {88, 88});
        Label* cap = Kit::Text(plate, "Caption", TextClass::eSubheader, Strings::Get(s.caption));
        // The caption has the left 68 percent of the plate and the value the remaining 32, so a
        // long caption cannot run under the number.
        cap->node()->SetAnchors({0, 0}, {0.68f, 1});
        cap->node()->size = {-(Theme::kPad * 2 + 100), 0};
        cap->node()->pivot = {1, 0.5f};
        cap->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
        Label* value = Kit::Text(plate, "Value", TextClass::eNumber, "0");
        value->node()->SetAnchors({0.68f, 0}, {1, 1});
        value->node()->size = {-Theme::kPad, 0};
        value->node()->pivot = {0, 0.5f};
        value->SetAlignment(Label::HAlign::eRight, Label::VAlign::eMiddle);
        value->SetFontSizeMax(Theme::FontSize(TextClass::eDisplay) * 0.7f);
        *s.target = value;
        // Each plate is 132 tall with 16 between, so the tops fall at 476, 624 and 772.
        top += 148;
    }
    return tab;
}

GameTab* BuildBaseTab(Node* area) {
    // This is the one tab built as initially active.
    auto* tab = Tab<GameTab_Base>(area, "BaseTab", eGameTab::eBase, true);
    Node* n = tab->node();

    // Supplies and troops, each opening its summary.
    Node* top = Strip(n->CreateChild("Counters"), 16, 116, Theme::kMargin - Theme::kGap / 2);
    // The row's inset is half a gap less than kMargin. Each counter gives up half a gap on either
    // side, so the outer edges line up with the panels below.
    Label* supplies = Counter(top, "SelectSuppliesWidget", "icon_supplies", Strings::Get("hub.base.supplies"), 0, 0.5f);
    // The component goes on the counter's panel, which is the label's parent.
    auto* supplyWidget = supplies->node()->parent()->AddComponent<Widget_BaseTopSupply>();
    supplyWidget->countText = supplies;
    Label* troops = Counter(top, "SelectTroopsWidget", "icon_troops", Strings::Get("hub.base.troops"), 0.5f, 1);
    auto* troopWidget = troops->node()->parent()->AddComponent<GameTabTroopWidget>();
    troopWidget->troopCountText = troops;
    troopWidget->myGameTab = tab;
    Ref<GameTab_Base> self = tab;
    // The names looked up here must be the ones given to Counter above, since the result of Find
    // is used without a check.
    top->Find("SelectSuppliesWidget")->GetComponent<Button>()->onClick.Add(self.get(), [self] {
        if (auto* t = self.get()) t->SelectSuppliesWidget();
    });
    top->Find("SelectTroopsWidget")->GetComponent<Button>()->onClick.Add(self.get(), [self] {
        if (auto* t = self.get()) t->SelectTroopsWidget();
    });

    // The replicators, one at a time.
    SectionTitle(n, "ReplicatorsTitle", Strings::Get("hub.base.replicators"), 144);
    Node* tools = Kit::Panel(n, "Replicators", PanelStyle::eInset);
    // The panel ends at 348, and the missions title follows at 362.
    Strip(tools, 188, 160, Theme::kMargin);
    Carousel* carousel = Carousel::Build(tools, "Carousel", CarouselDirection::eHorizontal, true);
    carousel->node()->Stretch(6);
    auto* toolsWidget = tools->AddComponent<GameTabToolsWidget>();
    toolsWidget->widgetCarousel = carousel;
    toolsWidget->replicatorWidgetTemplate = [](Node* parent) { return Widget_ReplicatorStatus::Build(parent); };

    // The missions: offered first, then those under way.
    SectionTitle(n, "MissionsTitle", Strings::Get("hub.base.missions"), 362);
    KineticScrollView* list = ScrollList(n, "Missions");
    Band(list->node(), 406, 8);
    // Band has just set the width offset to 0, so the side margins have to be applied after it.
    list->node()->size.x = -2 * Theme::kMargin;
    tab->mainScrollArea_FTUE = list->node()->AddComponent<CanvasGroup>();
    auto* missions = list->node()->AddComponent<GameTabHubWidgetController>();
    missions->myGameTab = tab;
    missions->widgetScrollRect = list;
    missions->widgetDividerTemplate = [](Node* parent) { return Kit::Divider(parent); };
    // These are builder functions, not widgets: the controller gets the means to make each kind of
    // mission row when it needs one.
    missions->newMissionIndividualTemplate = GameTabHubWidget_StartIndividualMission::Build;
    missions->missionStatusTemplate = GameTabHubWidget_MissionStatus::Build;
    missions->newMissionSubMenuTemplate = GameTabHubWidget_NewMission::Build;
    Node* notice = Kit::Panel(n, "NoMissions", PanelStyle::eInset);
    // The notice lies at 424, inside the area of the list that starts at 406.
    Strip(notice, 424, 96, Theme::kMargin * 2);
    notice->GetComponent<Image>()->raycastTarget = false;
    Kit::Picture(notice, "Icon", "icon_missions")->node()->Place({0, 0.5f}, {Theme::kPad, 0}, {60, 60});
    Label* empty = Kit::Text(notice, "Text", TextClass::eCaption, Strings::Get("hub.base.no_missions"));
    empty->node()->Stretch();
    // The width shrinks by kPad * 2 + 80 and the text moves 40 to the right, which leaves kPad +
    // 80 on the icon's side and kPad on the other.
    empty->node()->size = {-(Theme::kPad * 2 + 80), -12};
    empty->node()->anchoredPosition = {40, 0};
    empty->SetColor(Theme::kText);
    // Later siblings draw in front, so as the first one the notice stays behind the list and the
    // rest of the tab.
    notice->SetAsFirstSibling();
    missions->emptyListNotice = notice;
    return tab;
}

GameTab* BuildTeamTab(Node* area) {
    auto* tab = Tab<GameTab>(area, "TeamTab", eGameTab::eTeam, false);
    KineticScrollView* list = ScrollList(tab->node(), "Roster");
    Band(list->node(), 12, 8);
    list->node()->size.x = -2 * Theme::kMargin;
    // Hundreds of troops: only the rows near the view stay awake.
    list->cullBeyondViewports = 0.5f;
    auto* roster = list->node()->AddComponent<GameTabTeamWidgetController>();
    roster->myGameTab = tab;
    roster->widgetScrollRect = list;
    roster->widgetDividerTemplate = [](Node* parent) { return Kit::Divider(parent); };
    // No container template is set, so the widget list makes a plain container for each band.
    roster->cardTypeTemplate = GameTabHubWidget_CardTypeHeader::Build;
    roster->cardRowTemplate = GameTabHubWidget_CardRosterRow::Build;
    // The factors are shares of the viewport's height: at 1000 they give dividers of 12, headers
    // of 120 and card rows of 300.
    roster->hubDividerHeightFactor = 0.012f;
    roster->hubHeaderWidgetHeightFactor = 0.12f;
    roster->hubCardWidgetHeightFactor = 0.3f;
    return tab;
}

// --- header, footer and tab buttons

GameTabCommon* BuildCommon(Node* hub, GameTabManager* manager) {
    Node* n = hub->CreateChild("Common");
    n->Stretch();
    auto* common = n->AddComponent<GameTabCommon>();
    common->myManager = manager;

    Node* header = Kit::Panel(n, "HeaderBar", PanelStyle::eHeaderBar);
    Strip(header, 0, HubLayout::kHeaderHeight);
    Label* title = Kit::Text(header, "Header Text", TextClass::eTitle);
    title->node()->Stretch();
    // The title keeps 120 free on each side for the 88 wide buttons at the two ends.
    title->node()->size = {-2 * 120, -16};
    title->node()->AddComponent<CanvasGroup>();
    common->tabHeaderText = title;

    Button* settings = Kit::MakeButton(header, "SelectSettings", "", ButtonStyle::eGhost, "button_general");
    settings->node()->Place({1, 0.5f}, {-Theme::kMargin, -2}, {88, 88});
    Kit::Picture(settings->node(), "Icon", "icon_settings")->node()->Stretch(16);
    Ref<GameTabManager> m = manager;
    settings->onClick.Add(m.get(), [m] {
        if (auto* mm = m.get()) mm->SelectSettings();
    });
    Button* debug = Kit::MakeButton(header, "SelectDebugMenu", "", ButtonStyle::eGhost, "button_general");
    debug->node()->Place({0, 0.5f}, {Theme::kMargin, -2}, {88, 88});
    Kit::Picture(debug->node(), "Icon", "icon_debug")->node()->Stretch(16);
    Ref<GameTabCommon> c = common;
    debug->onClick.Add(c.get(), [c] {
        if (auto* cc = c.get()) cc->SelectDebugMenu();
    });
    common->debugButton = debug->node();

    Node* footer = Kit::Panel(n, "FooterBar", PanelStyle::eFooterBar);
    footer->SetAnchors({0, 1}, {1, 1});
    footer->pivot = {0.5f, 1};
    // The bar hangs from the bottom edge and is lifted by the height of the tab row, so it rests
    // directly above the buttons.
    footer->anchoredPosition = {0, -HubLayout::kTabRowHeight};
    footer->size = {0, HubLayout::kFooterHeight};
    Label* tip = Kit::Text(footer, "Footer", TextClass::eCaption);
    tip->node()->Stretch();
    tip->node()->size = {-2 * Theme::kMargin, -8};
    tip->SetColor(Theme::kText);
    common->footerText = tip;
    common->tipTexts = Texts("hub.tip.");
    return common;
}

GameTabSwitcher* BuildSwitcher(Node* hub, GameTabManager* manager) {
    Node* row = hub->CreateChild("TabButtons");
    row->SetAnchors({0, 1}, {1, 1});
    row->pivot = {0.5f, 1};
    row->size = {-Theme::kMargin, HubLayout::kTabRowHeight};
    // The whole row is raised 6 from the bottom edge.
    row->anchoredPosition = {0, -6};
    auto* switcher = row->AddComponent<GameTabSwitcher>();
    switcher->myManager = manager;
    // The buttons run left to right in this order, each taking a quarter of the row; the third
    // spans 0.5 to 0.75.
    const eGameTab order[] = {eGameTab::eMap, eGameTab::eVault, eGameTab::eBase, eGameTab::eTeam};
    for (int i = 0; i < 4; ++i) {
        const std::string name = EnumNameString(order[i]);
        // Placed by anchors, not by a layout: the selected button moves to the end of its
        // siblings to draw in front, and must keep its place.
        Button* b = Kit::TouchArea(row, name, "");
        b->node()->SetAnchors({i / 4.0f, 0}, {(i + 1) / 4.0f, 1});
        b->node()->size = {-10, -14};
        auto* object = b->node()->AddComponent<GameTabSwitcherObject>();
        object->myTabNameAsString = name;
        object->mySwitcher = switcher;
        object->selectedScaleFactor = 1.06f;
        // Both looks are built on top of each other and differ in alpha. The off look starts
        // visible and the on look clear, so a switch can fade between them without making new
        // nodes.
        for (int on = 0; on < 2; ++on) {
            Node* look = b->node()->CreateChild(on ? "On" : "Off");
            look->Stretch();
            auto* g = look->AddComponent<CanvasGroup>();
            g->alpha = on ? 0.0f : 1.0f;
            // The looks cover the whole button, and without this they could take the touch meant
            // for it.
            g->blocksRaycasts = false;
            Node* face = Kit::Panel(look, "Face", on ? PanelStyle::eRaised : PanelStyle::eInset);
            face->GetComponent<Image>()->SetSpriteByName(on ? "ui_tab_on" : "ui_tab_off");
            face->Stretch();
            // The first letter of the enum name is dropped before lowering: eMap would give
            // hub_tab_map_on or hub_tab_map_off.
            Image* icon = Kit::Picture(look, "Icon", "hub_tab_" + Lower(name.substr(1)) + (on ? "_on" : "_off"));
            icon->node()->Place({0.5f, 0}, {0, 18}, {76, 76});
            Label* caption = Kit::Text(look, "Caption", TextClass::eButton, Strings::Get("hub.tab." + name + ".button"));
            caption->node()->SetAnchors({0, 0.62f}, {1, 0.9f});
            caption->node()->size = {-12, 0};
            caption->SetColor(on ? Theme::kBone : Theme::kMuted);
            caption->SetFontSizeMax(Theme::FontSize(TextClass::eCaption));
            (on ? object->onObject : object->offObject) = g;
        }
        Ref<GameTabSwitcher> s = switcher;
        // The name is copied into the handler because the loop's own string is gone by the time of
        // a click.
        b->onClick.Add(s.get(), [s, name] {
            if (auto* sw = s.get()) sw->SwitchButtonPressed(name);
        });
        switcher->myObjects.push_back(object);
    }
    return switcher;
}
} // namespace

GameTabManager* HubLayout::Build(Node* hub) {
    auto* manager = hub->AddComponent<GameTabManager>();
    // The area leaves 112 at the top and 62 + 168 = 230 at the bottom, the same heights that the
    // header, footer and button row use.
    Node* area = Band(hub->CreateChild("Tabs"), kHeaderHeight, kFooterHeight + kTabRowHeight);
    // A braced list is evaluated left to right, so the tabs become children of the area in this
    // order.
    manager->maTabs = {BuildMapTab(area), BuildVaultTab(area), BuildBaseTab(area), BuildTeamTab(area)};
    // The header, footer and buttons are made after the tab area, so as later siblings they draw
    // in front of it.
    manager->mCommon = BuildCommon(hub, manager);
    manager->mSwitcher = BuildSwitcher(hub, manager);
    return manager;
}

} // namespace korvane
