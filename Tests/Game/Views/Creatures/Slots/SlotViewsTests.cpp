// The slot feature's small views over a running progress: an entry's state and what a tap does,
// its price and colours, the free slot's button and the next slots' prices.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Creatures/Slots/EmptySlotView.h"
#include "Game/Views/Creatures/Slots/SlotEntryView.h"
#include "Game/Views/Creatures/Slots/SlotPriceView.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Views/Creatures/Slots/SlotViewFixture.h"
#include "UISystem/Controls/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slot_view_tests
{
using KestrumEngine::GameObject;

// The shop's route: notes each command it runs and each navigation the game announces.
class NotingShopRoute : public Route
{
    // The definition at the bottom of the file completes this declaration. ClassOf and FindMethod
    // work on the class only with both in place.
    CORVANE_CLASS(NotingShopRoute, Route)

public:
    // Answers with the entry view's own constant, so a command the view builds from that constant
    // finds this route whatever its text is.
    corvane::String* GetName() override { return corvane::String::New(SlotEntryView::kOfferRoute); }
    void Execute(corvane::Array<corvane::String*>* parts) override
    {
        // Each part gets a closing semicolon, which keeps the borders between parts visible: shop,
        // offer and 7 become "shop;offer;7;". One string per call lets a test check the number of
        // runs as well.
        std::string joined;
        for (corvane::String* part : *parts)
            joined += part->ToUtf8() + ";";
        s_Runs.push_back(joined);
    }
    static void OnNavigated() { ++s_Navigations; }

    // Static, because the navigation handler has no object and the route instance is handed
    // straight to the registry. The values outlive a test, so the test that reads them resets them
    // first.
    static inline std::vector<std::string> s_Runs;
    static inline int s_Navigations = 0;
};

// Builds a fresh, fully wired entry view for each case and reads back what the player would see:
// which state group is active and how a price is written.
class SlotViewsTest : public SlotViewFixture
{
protected:
    // An entry view laid out as the panel's prefab: a group of one object per state.
    SlotEntryView* NewEntryView()
    {
        GameObject* host = UiObject("Entry", nullptr);
        // The object stays inactive until each field below is filled, so the view is first enabled
        // when its labels, button and groups all exist.
        host->SetActive(false);
        auto* view = host->AddComponent<SlotEntryView>();
        view->nameText = Label("Name", host);
        view->levelText = Label("Level", host);
        view->bonusText = Label("Bonus", host);
        view->actionLabel = Label("Action", host);
        view->priceText = Label("Price", host);
        view->requirementText = Label("Requirement", host);
        // Only the action label gets a colour here. The price test expects this green on the price
        // label too when the price can be paid, so the view must take its affordable colour from
        // this label, and it has to be set before activation.
        view->actionLabel->set_color(KestrumEngine::Color(0, 1, 0, 1));
        GameObject* button = UiObject("Button", host);
        view->tapTarget = button->AddComponent<::Button>();
        view->canUpgradeObject = UiObject("Can", host);
        view->cannotUpgradeObject = UiObject("Cannot", host);
        // One group for each state from 0 to 6; the index in the array is the state number. Each
        // group holds a single object, which is enough to see whether the group is shown.
        view->stateGroups = corvane::Array<SlotStateGroup*>::New(7);
        for (size_t i = 0; i < 7; ++i)
        {
            auto* group = static_cast<SlotStateGroup*>(corvane::NewObject(corvane::ClassOf<SlotStateGroup>()));
            group->objects = corvane::Array<GameObject*>::New(1);
            (*group->objects)[0] = UiObject(("State " + std::to_string(i)).c_str(), host);
            (*view->stateGroups)[i] = group;
        }
        host->SetActive(true);
        return view;
    }
    // Gives the index of the one active group, -1 when none is active and -2 when several are.
    // With groups 2 and 5 active the value goes from -1 to 2 to -2 and then stays there. Neither
    // negative value is a state, so both faults fail the comparison.
    static int32_t ShownGroup(SlotEntryView* view)
    {
        int32_t shown = -1;
        for (size_t i = 0; i < view->stateGroups->GetLength(); ++i)
            if ((*(*view->stateGroups)[i]->objects)[0]->get_activeSelf())
                shown = shown == -1 ? static_cast<int32_t>(i) : -2;
        return shown;
    }
    // Formats an expected price with the view's own format, so the tests compare amounts and need
    // no change when the format's text does.
    static std::string Short(double value)
    {
        return NumberFormat::FormatShort(corvane::String::New(SlotEntryView::kPriceFormat), value)->ToUtf8();
    }
};

TEST_F(SlotViewsTest, AnEntrysStateFollowsItsStageItsSlotItsOfferAndTheChoice)
{
    struct StateCase
    {
        const char* what;
        LevelledEntryId id;
        int32_t highestStage;
        int32_t level;
        bool productActive;
        bool choosing;
        int32_t state;
    };
    // The rows show an order of precedence. A stage not passed gives 0, even while choosing and
    // even for an offer. Then a level above 0 gives 2 and an active product gives 5, both
    // regardless of choosing. Only what remains depends on the choice: 1 becomes 3 for a regular
    // entry, 4 becomes 6 for an offer.
    const StateCase cases[] = {
        {"stage not passed", LevelledEntryId::EmberSigil, 5, 0, false, false, 0},
        {"stage not passed, choosing", LevelledEntryId::EmberSigil, 3, 0, false, true, 0},
        {"available", LevelledEntryId::EmberSigil, 20, 0, false, false, 1},
        {"taken", LevelledEntryId::EmberSigil, 20, 2, false, true, 2},
        {"available, choosing", LevelledEntryId::EmberSigil, 20, 0, false, true, 3},
        {"offer", LevelledEntryId::GoldSigil, 20, 0, false, false, 4},
        {"offer bought", LevelledEntryId::GoldSigil, 20, 0, true, true, 5},
        {"offer, choosing", LevelledEntryId::GoldSigil, 20, 0, false, true, 6},
        {"offer, stage not passed", LevelledEntryId::GoldSigil, 2, 0, false, false, 0},
    };
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Progress->get_StageProgress()->highestStage = c.highestStage;
        LevelledEntry* entry = Entry(c.id);
        entry->level = c.level;
        // Written in each case, false included, because the purchase state is shared by the loop:
        // without it the product bought in one row would still be active in the next.
        m_Progress->get_PurchaseState()->SetProductActive(kGoldProduct, c.productActive);
        // The state is checked twice, once from the static rule and once from a view that went
        // through Setup and ApplyChoosing, so a view that fails to pass the choice on is noticed.
        EXPECT_EQ(SlotEntryView::GetState(entry, c.choosing), c.state);
        SlotEntryView* view = NewEntryView();
        view->Setup(entry);
        view->ApplyChoosing(c.choosing);
        EXPECT_EQ(view->state, c.state);
        EXPECT_EQ(ShownGroup(view), c.state) << "only the state's group is shown";
        // State 0 is the only one that switches the tap target off; a taken entry and an offer
        // still react to taps.
        EXPECT_EQ(view->tapTarget->get_enabled(), c.state != 0);
        entry->level = 0;
    }
}

TEST_F(SlotViewsTest, ALockedEntryIgnoresTapsAndAChoosableOneTakesAFreeSlot)
{
    m_Model->set_Slots(1);
    m_Progress->get_StageProgress()->highestStage = 3;
    SlotEntryView* view = NewEntryView();
    view->Setup(Entry(LevelledEntryId::FrostSigil));
    // Choosing is on and a slot is free, so the stage is the only thing left that can stop the
    // tap: 3 is passed, 5 is needed.
    view->ApplyChoosing(true);
    ASSERT_EQ(view->state, 0);
    EXPECT_EQ(Shown(view->requirementText), "After stage 5");
    view->OnClicked();
    EXPECT_EQ(Entry(LevelledEntryId::FrostSigil)->level, 0) << "a locked entry is not taken";

    m_Progress->get_StageProgress()->highestStage = 20;
    // The stage was written straight into the progress, so the view has to be told to work out its
    // state again before the tap.
    view->ApplyChoosing(true);
    ASSERT_EQ(view->state, 3);
    // A tap in state 3 takes the entry: its level goes from 0 to 1 and it fills the one slot there
    // is.
    view->OnClicked();
    EXPECT_EQ(Entry(LevelledEntryId::FrostSigil)->level, 1);
    EXPECT_EQ(m_Model->TakenCount(), 1);
}

// An entry at level 0 shows the price of the next slot, a taken one the price of its next level.
// Both labels share one colour, decided by whether the balance covers that price.
TEST_F(SlotViewsTest, ThePriceIsTheNextLevelOrTheNextSlotColouredByWhatThePlayerHolds)
{
    m_Model->set_Slots(2);
    struct PriceCase
    {
        const char* what;
        int32_t level;
        double held;
        double price;
        bool affordable;
        bool upgradable;
    };
    // With 2 slots the next one is slot 3 at 640, and that price is shown although both slots are
    // still free. The pair 24 and 25 marks the border: a balance equal to the price is enough. At
    // level 10 a price of 65 still stands there, but the entry can no longer be upgraded.
    const PriceCase cases[] = {
        {"free, slot 3 unaffordable", 0, 100, 640, false, true},
        {"free, slot 3 affordable", 0, 640, 640, true, true},
        {"taken at level 2: level 3 costs 25", 2, 24, 25, false, true},
        {"taken at level 2, affordable", 2, 25, 25, true, true},
        {"taken at the cap", 10, 0, 65, false, false},
    };
    for (const PriceCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LevelledEntry* entry = Entry(LevelledEntryId::StormSigil);
        entry->level = c.level;
        // Empties the account first, so that the balance is exactly the row's amount. Otherwise
        // the 640 of the second row would still be there when 24 is given, and 25 would look
        // affordable.
        Account()->TrySpend(nullptr, nullptr, Account()->get_Balance());
        Give(c.held);
        SlotEntryView* view = NewEntryView();
        view->Setup(entry);
        EXPECT_EQ(Shown(view->priceText), Short(c.price));
        const KestrumEngine::Color expected =
            c.affordable ? KestrumEngine::Color(0, 1, 0, 1) : view->unaffordableColour;
        EXPECT_EQ(view->priceText->get_color(), expected);
        EXPECT_EQ(view->actionLabel->get_color(), expected);
        EXPECT_EQ(Shown(view->actionLabel), c.level > 0 ? "Upgrade" : "Take");
        EXPECT_EQ(view->canUpgradeObject->get_activeSelf(), c.upgradable);
        // Checked against the opposite value, so exactly one of the two objects is active in each
        // row.
        EXPECT_EQ(view->cannotUpgradeObject->get_activeSelf(), !c.upgradable);
    }
    // The offer entry is set up separately because its way in is the shop, not a level or slot
    // price.
    LevelledEntry* offer = Entry(LevelledEntryId::GoldSigil);
    SlotEntryView* view = NewEntryView();
    view->Setup(offer);
    EXPECT_FALSE(view->canUpgradeObject->get_activeSelf()) << "an offer entry is never upgraded";
}

TEST_F(SlotViewsTest, AnEntryViewRefreshesWhenItsEntryLevels)
{
    // Take needs a free slot, and LevelUp further down needs the balance given just before it.
    m_Model->set_Slots(1);
    LevelledEntry* entry = Entry(LevelledEntryId::EmberSigil);
    SlotEntryView* view = NewEntryView();
    view->Setup(entry);
    ASSERT_EQ(view->state, 1);
    ASSERT_TRUE(m_Model->Take(entry));
    Give(1000);
    ASSERT_TRUE(m_Model->LevelUp(entry));
    // The test calls no refresh after Setup, so the new state can only have come through the
    // static event.
    EXPECT_EQ(view->state, 2) << "the level-up announcement refreshed the view";
    EXPECT_EQ(Shown(view->priceText), Short(entry->NextCost()));
    // This view was the event's only listener, so an empty event proves it has left. A handler
    // remaining on a static event would go on being called for a view no longer in use.
    view->get_gameObject()->SetActive(false);
    EXPECT_EQ(LevelledEntriesModel::EntryLevelled, nullptr) << "a disabled view leaves the event";
}

TEST_F(SlotViewsTest, TheSlotPricesAndTheBuyButtonFollowTheSlotsAndTheCurrency)
{
    // The argument is the number of the slot to buy, not the number already owned: with 3 slots
    // the next costs UnlockCost(4). From the fourth to the fifth slot the price grows eightfold.
    EXPECT_EQ(LevelledEntriesModel::UnlockCost(4), 5120);
    EXPECT_EQ(LevelledEntriesModel::UnlockCost(5), 40960);
    // The button needs two things: the price paid and more entries left to choose than free slots.
    // With 3 slots and 1 taken, 4 entries face 2 free slots, so buying helps. With 6 slots and 2
    // taken, 3 entries face 4 free slots, and even 1e9 in the account leaves the button off.
    struct BuyCase
    {
        const char* what;
        int32_t slots;
        int32_t taken;
        double held;
        bool interactable;
    };
    // Five regular entries are open (the gold one is an offer); each taken one leaves the choice.
    const BuyCase cases[] = {
        {"useful and paid", 3, 0, 5120, true},
        {"useful, too little", 3, 0, 5119, false},
        {"as many free slots as entries", 5, 0, 1e9, false},
        {"more free slots than entries", 6, 2, 1e9, false},
        {"more entries than free slots", 3, 1, 1e9, true},
    };
    // A row's taken count indexes this array, so it must not exceed 3.
    const LevelledEntryId regular[] = {LevelledEntryId::EmberSigil, LevelledEntryId::FrostSigil,
                                       LevelledEntryId::StormSigil};
    for (const BuyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Entries taken by the previous row are released first, since they would count against
        // both the free slots and the choice.
        for (LevelledEntryId id : regular)
            Entry(id)->level = 0;
        m_Model->set_Slots(c.slots);
        for (int32_t i = 0; i < c.taken; ++i)
            Entry(regular[i])->level = 1;
        Account()->TrySpend(nullptr, nullptr, Account()->get_Balance());
        GameObject* host = UiObject("Prices", nullptr);
        host->SetActive(false);
        auto* view = host->AddComponent<SlotPriceView>();
        view->priceText = Label("Price", host);
        view->nextPriceText = Label("Next", host);
        view->buyButton = UiObject("Buy", host)->AddComponent<::Button>();
        host->SetActive(true);
        Give(c.held); // the currency's announcement refreshes the view
        EXPECT_EQ(Shown(view->priceText), Short(LevelledEntriesModel::UnlockCost(c.slots + 1)));
        EXPECT_EQ(Shown(view->nextPriceText), Short(LevelledEntriesModel::UnlockCost(c.slots + 2)));
        EXPECT_EQ(view->buyButton->get_interactable(), c.interactable);
        // Switched off at the end of the row, so the next row starts with its own view as the only
        // active one.
        host->SetActive(false);
    }
}

TEST_F(SlotViewsTest, BuyingASlotPaysAndRefreshesThePrices)
{
    m_Model->set_Slots(3);
    GameObject* host = UiObject("Prices", nullptr);
    // Unlike in the test above, the object is active from the start and the view is enabled before
    // its fields exist. That is why Refresh is called by hand once they are filled.
    auto* view = host->AddComponent<SlotPriceView>();
    view->priceText = Label("Price", host);
    view->nextPriceText = Label("Next", host);
    view->buyButton = UiObject("Buy", host)->AddComponent<::Button>();
    view->Refresh();
    EXPECT_EQ(Shown(view->priceText), Short(5120));
    EXPECT_EQ(Shown(view->nextPriceText), Short(40960));
    Give(6000);
    // Buying is static and needs no view: it pays 5120 out of 6000, leaves 880 and raises the
    // slots to 4. The view follows without a call from the test, its first price moving from 5120
    // to 40960.
    SlotPriceView::BuySlot();
    EXPECT_EQ(m_Model->get_Slots(), 4);
    EXPECT_DOUBLE_EQ(Account()->get_Balance(), 880);
    EXPECT_EQ(Shown(view->priceText), Short(40960));
    // The 880 left do not cover 40960, so the second attempt must change nothing.
    SlotPriceView::BuySlot();
    EXPECT_EQ(m_Model->get_Slots(), 4) << "not paid, not given";
}

// The button depends on whether some entry is open and not yet taken. At the fixture's stage there
// is one; at stage 1 there is none.
TEST_F(SlotViewsTest, AnEmptySlotIsTappableWhileAnEntryWaitsForOne)
{
    GameObject* host = UiObject("Empty", nullptr);
    host->SetActive(false);
    auto* view = host->AddComponent<EmptySlotView>();
    view->button = UiObject("Button", host)->AddComponent<::Button>();
    host->SetActive(true);
    EXPECT_TRUE(view->button->get_interactable());
    m_Progress->get_StageProgress()->highestStage = 1;
    view->Refresh();
    EXPECT_FALSE(view->button->get_interactable()) << "no entry is open yet";
}

// An offer entry's tap sends the player to the shop's offer; open screens (the upgrade screen the
// entry lies on) hear of it and close. Without a shop route nothing is announced.
TEST_F(SlotViewsTest, AnOfferEntrysTapOpensItsOfferAndAnnouncesTheNavigation)
{
    // Routes are registered statically, so one left by an earlier test could take the command that
    // must find nobody here.
    RouteRegistry::Clear();
    NotingShopRoute::s_Runs.clear();
    NotingShopRoute::s_Navigations = 0;
    // The target is null because the handler is static; the method is looked up by name and by its
    // count of 0 parameters.
    RouteRegistry::Navigated = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                       *corvane::ClassOf<NotingShopRoute>().FindMethod("OnNavigated", 0)));
    SlotEntryView* view = NewEntryView();
    view->Setup(Entry(LevelledEntryId::GoldSigil));
    ASSERT_EQ(view->state, 4);
    view->OnClicked();
    EXPECT_EQ(NotingShopRoute::s_Navigations, 0) << "no route took the command";

    RouteRegistry::Register(static_cast<Route*>(corvane::NewObject(corvane::ClassOf<NotingShopRoute>())));
    view->OnClicked();
    // A single run although the entry was tapped twice: the tap without a route was dropped, not
    // kept until one registered.
    EXPECT_EQ(NotingShopRoute::s_Runs, std::vector<std::string>{"shop;offer;7;"});
    EXPECT_EQ(NotingShopRoute::s_Navigations, 1);
    // Both the event and the registry outlive the test and are emptied, so later navigations do
    // not reach this handler or route.
    RouteRegistry::Navigated = nullptr;
    RouteRegistry::Clear();
}
}

// OnNavigated is listed because the test finds it by name. GetName and Execute are called as
// virtual methods and need no entry.
CORVANE_DEFINE_CLASS(slot_view_tests::NotingShopRoute, GameAssembly, "Tests", "NotingShopRoute", corvane::kClassPublic,
                     CORVANE_METHOD(OnNavigated))
