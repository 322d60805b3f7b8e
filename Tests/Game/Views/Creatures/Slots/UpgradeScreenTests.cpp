// The upgrade screen's arguments and its buttons: the page jump, the tabs' locks and badges and the
// main button's badge.

#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Views/Creatures/Slots/UpgradeButtons.h"
#include "Game/Views/Creatures/Slots/UpgradeScreen.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Views/Creatures/Slots/SlotViewFixture.h"

#include <gtest/gtest.h>

namespace slot_view_tests
{
using KestrumEngine::GameObject;

// Builds the screen's parts one by one (pager, tab, owned item) so that each test wires up only
// what it checks. Slots, notice, progress and frame loop come from the base fixture.
class UpgradeScreenTest : public SlotViewFixture
{
protected:
    // Tabs and screens join these static events. They are emptied before the base teardown runs,
    // so no handler of this test remains for the next one.
    void TearDown() override
    {
        HeroRoster::HeroUnlocked = nullptr;
        RouteRegistry::Navigated = nullptr;
        SlotViewFixture::TearDown();
    }
    // Only the page count is set; no page objects are needed to follow the target page.
    ScrollSnap* NewPager(int32_t pages)
    {
        auto* pager = UiObject("Pager", nullptr)->AddComponent<ScrollSnap>();
        pager->pageCount = pages;
        return pager;
    }
    UpgradeTabButton* NewTab(bool isSlotTab, int32_t kind)
    {
        GameObject* host = UiObject("Tab", nullptr);
        // The kind of tab is chosen while the object is inactive, because the tab sets its locked
        // or unlocked look on activation; the tests read that look without a refresh.
        host->SetActive(false);
        auto* tab = host->AddComponent<UpgradeTabButton>();
        tab->isSlotTab = isSlotTab;
        tab->kind = kind;
        tab->unlockedObject = UiObject("Unlocked", host);
        tab->lockedObject = UiObject("Locked", host);
        tab->badge = UiObject("Badge", host);
        host->SetActive(true);
        return tab;
    }
    // An owned item of the definition id whose price is the value given, in coins.
    void GiveItem(int32_t definitionId, double price)
    {
        auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        // The base value is what the badge compares with the coins: an item given at 50 is paid by
        // exactly 50 coins.
        definition->baseValue = price;
        m_Progress->get_OwnedItems()->get_Items()->Add(UpgradeItem::New(definitionId, definition, 1));
    }
    // Also checks that exactly one of the two objects is active, so a tab showing both or neither
    // fails here rather than passing for locked or unlocked.
    static bool Unlocked(UpgradeTabButton* tab)
    {
        EXPECT_NE(tab->unlockedObject->get_activeSelf(), tab->lockedObject->get_activeSelf());
        return tab->unlockedObject->get_activeSelf();
    }
};

TEST_F(UpgradeScreenTest, ThePageJumpHappensOnlyWhenAskedAndOnlyOnce)
{
    auto* screen = UiObject("Screen", nullptr)->AddComponent<UpgradeScreen>();
    screen->pager = NewPager(4);
    // The pager starts on page 1, apart from the page asked for (3), so staying and jumping give
    // different results.
    screen->pager->GoToPage(1, false);
    screen->placeholders = corvane::Array<GameObject*>::New(1);
    (*screen->placeholders)[0] = UiObject("Placeholder", nullptr);

    screen->SetArgs(UpgradeScreenArgs::New(false, 3));
    EXPECT_EQ(screen->pager->targetPage, 1) << "no jump asked: the pager stays";
    // The placeholders are looked at only after a frame, by which time their destruction has taken
    // effect; a destroyed object then converts to false.
    m_Loop->RunFrame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit((*screen->placeholders)[0])) << "placeholders go";

    UpgradeScreenArgs* jump = UpgradeScreenArgs::New(true, 3);
    screen->SetArgs(jump);
    EXPECT_EQ(screen->pager->targetPage, 3);
    EXPECT_FALSE(screen->pager->gliding) << "without animation";
    // The screen clears the flag in the arguments object itself. Setting the same object again, as
    // when a screen is reopened, therefore leaves the player's page alone.
    EXPECT_FALSE(jump->jumpToPage) << "the jump is used up";
    screen->pager->GoToPage(0, false);
    screen->SetArgs(jump);
    EXPECT_EQ(screen->pager->targetPage, 0) << "the same arguments again do not jump";

    screen->SetArgs(ScreenArgs::New());
    EXPECT_EQ(screen->arguments, nullptr) << "arguments of another class count as none";
}

TEST_F(UpgradeScreenTest, AKindTabStaysLockedUntilAHeroOfTheKindHasALevel)
{
    // The tab's kind is compared with the hero's kind, so a levelled hero of the first kind must
    // leave the second tab locked.
    UpgradeTabButton* first = NewTab(false, static_cast<int32_t>(HeroKind::First));
    UpgradeTabButton* second = NewTab(false, static_cast<int32_t>(HeroKind::Second));
    UpgradeTabButton* slots = NewTab(true, 0);
    EXPECT_FALSE(Unlocked(first));
    EXPECT_FALSE(Unlocked(second));
    EXPECT_FALSE(Unlocked(slots));

    HeroState* hero = HeroState::New(0); // of the first kind
    m_Progress->get_Heroes()->get_Heroes()->Add(hero);
    // The hero was put straight into the list, which announces nothing to the tabs, so the test
    // raises the event itself. The event is not null here because the active tabs have joined it.
    HeroRoster::HeroUnlocked->Invoke(HeroUnlockedArgs::New(hero, true));
    EXPECT_FALSE(Unlocked(first)) << "owned at level 0 is no level";
    hero->level = 1;
    HeroRoster::HeroUnlocked->Invoke(HeroUnlockedArgs::New(hero, true));
    EXPECT_TRUE(Unlocked(first));
    EXPECT_FALSE(Unlocked(second));

    m_Progress->get_IdFlags()->Add(UpgradeTabButton::kSlotsIntroducedFlag);
    // The slot tab opens by a flag instead of a hero. It is refreshed by hand after the flag is
    // added.
    slots->RefreshLock();
    EXPECT_TRUE(Unlocked(slots));
}

TEST_F(UpgradeScreenTest, ATabBadgeNeedsAnOwnedItemTheCoinsPayAndNoItemLeavesItOff)
{
    // The tab's kind is also the definition id it looks for among the owned items: kind 2 matches
    // the item given with id 2.
    UpgradeTabButton* tab = NewTab(false, 2);
    tab->RefreshBadge();
    EXPECT_FALSE(tab->badge->get_activeSelf()) << "no item of the kind: off, not a failure";
    GiveItem(2, 50);
    tab->RefreshBadge();
    EXPECT_FALSE(tab->badge->get_activeSelf()) << "not paid by the coins";
    m_Progress->get_Wallet()->get_Coins()->Add(50);
    tab->RefreshBadge();
    EXPECT_TRUE(tab->badge->get_activeSelf());

    UpgradeTabButton* slots = NewTab(true, 0);
    slots->RefreshBadge();
    EXPECT_FALSE(slots->badge->get_activeSelf());
    // The slot tab ignores coins and items; its badge follows the model's notice alone.
    m_Model->notice = true;
    slots->RefreshBadge();
    EXPECT_TRUE(slots->badge->get_activeSelf());
}

TEST_F(UpgradeScreenTest, TheMainBadgeLightsWhileEitherConditionHolds)
{
    GameObject* host = UiObject("Upgrades", nullptr);
    auto* button = host->AddComponent<UpgradeScreenButton>();
    button->badge = UiObject("Badge", host);
    GiveItem(1, 100);
    struct BadgeCase
    {
        bool notice;
        double coins;
        bool lit;
    };
    // The item costs 100, so 100 coins meet the second condition. The rows switch the conditions
    // on and off in turn and end with both off, which shows that the badge goes dark again.
    const BadgeCase cases[] = {
        {false, 0, false}, {true, 0, true}, {true, 100, true}, {false, 100, true}, {false, 0, false}};
    for (const BadgeCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.notice) + " " + std::to_string(c.coins));
        Currency* coins = m_Progress->get_Wallet()->get_Coins();
        coins->TrySpend(coins->get_Amount());
        coins->Add(c.coins);
        m_Model->notice = c.notice;
        // No refresh is called: the button looks at both conditions by itself in each frame.
        m_Loop->RunFrame();
        EXPECT_EQ(button->badge->get_activeSelf(), c.lit);
    }
}

TEST_F(UpgradeScreenTest, WithoutARunningGameTheBadgesAreDarkAndTheTabsKeepTheirLook)
{
    GameObject* host = UiObject("Upgrades", nullptr);
    auto* button = host->AddComponent<UpgradeScreenButton>();
    button->badge = UiObject("Badge", host);
    GiveItem(0, 100);
    m_Progress->get_Wallet()->get_Coins()->Add(100);
    HeroState* hero = HeroState::New(0); // of the first kind
    hero->level = 1;
    m_Progress->get_Heroes()->get_Heroes()->Add(hero);
    UpgradeTabButton* tab = NewTab(false, 0);
    m_Loop->RunFrame();
    // Both badges must be lit first, or finding them dark later would prove nothing.
    ASSERT_TRUE(button->badge->get_activeSelf());
    ASSERT_TRUE(tab->badge->get_activeSelf());

    kestrum::test::InstalledGameData::Run(nullptr);
    // Counted once the game is gone, so the comparison covers just the frames and the lock refresh
    // that run without it.
    const int errors = ErrorsContaining("");
    for (int frame = 0; frame < 3; ++frame)
        m_Loop->RunFrame();
    tab->RefreshLock();
    // The progress is put back before the checks, but no frame runs in between, so the badges
    // still look as the frames without a game left them.
    kestrum::test::InstalledGameData::Run(m_Progress);
    EXPECT_FALSE(button->badge->get_activeSelf());
    EXPECT_FALSE(tab->badge->get_activeSelf());
    EXPECT_TRUE(Unlocked(tab)) << "the last look stays";
    EXPECT_EQ(ErrorsContaining(""), errors) << "nothing raised frame after frame";
}

TEST_F(UpgradeScreenTest, TheScreenClosesWhenANavigationSendsThePlayerElsewhere)
{
    auto* screen = UiObject("Screen", nullptr)->AddComponent<UpgradeScreen>();
    ASSERT_NE(RouteRegistry::Navigated, nullptr) << "Awake joined the navigation event";
    // Destroyed at once, without waiting for a frame. A screen that stayed on the static event
    // would be called after its own end.
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_EQ(RouteRegistry::Navigated, nullptr) << "and leaving it on destroy";
    EXPECT_FALSE(UpgradeScreen::IsVisible()) << "no screen is registered";
}
}
