// Fingers on the battle line-up: a touch that begins on a shown hero drives its battle hero view
// (press, lift, release, cancel, tap) instead of tapping the enemy, and the hero slots keep their
// views in step with the roster.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroSlot.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "Tests/Game/Views/TapLoop/TapSceneTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace tap_input_heroes_tests
{
// Notes the hits the tap model delivers and the views' announcements.
class HeroTouchNotes : public corvane::Object
{
    CORVANE_CLASS(HeroTouchNotes, corvane::Object)

    static void OnHit(TapHit*) { s_Notes.push_back("enemy hit"); }
    static void OnTapped(BattleHeroView*) { s_Notes.push_back("hero tapped"); }
    static void OnArmed(BattleHeroView*) { s_Notes.push_back("armed"); }
    static void OnReleased(BattleHeroView*) { s_Notes.push_back("released"); }

    // Static because the handlers are static methods bound to no object. The notes keep the order
    // of the calls, which the ElementsAre checks rely on, and they outlast a test, so they are
    // cleared before use.
    static inline std::vector<std::string> s_Notes;
};
}

CORVANE_DEFINE_CLASS(tap_input_heroes_tests::HeroTouchNotes, GameAssembly, "Tests", "HeroTouchNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnHit), CORVANE_METHOD(OnTapped), CORVANE_METHOD(OnArmed),
                     CORVANE_METHOD(OnReleased))

namespace tap_input_heroes_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a delegate with no target object from a static HeroTouchNotes method. The method is
// looked up by name with one parameter and the result is dereferenced directly, so the name must
// be one registered in CORVANE_DEFINE_CLASS above.
template<class Event>
Event* Handler(const char* method)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<HeroTouchNotes>().FindMethod(method, 1)));
}

// One hero slot of the first kind whose battle hero view stands at (160, 100) of the script's
// top-down touch points (world units are pixels here) with a hit box of 60 x 80; the kind has one hero, "Aldric", at level 3,
// and the wallet can pay any level.
class TapInputHeroesTest : public tap_scene_tests::TapSceneTest
{
protected:
    // Builds the scene from the data outwards: hero table and catalogue, the roster's hero, the
    // view, then the slot that points to the view and the input that points to the slot. The
    // static event handlers come last, after the notes are emptied.
    void PrepareTapInput(TapInput* input) override
    {
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {})->kind = static_cast<int32_t>(HeroKind::First);
        auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
        m_Hero = kestrum::test::NewHeroDefinition("Aldric");
        m_Hero->stages = corvane::Array<HeroStage*>::New(0);
        (*catalog->definitions)[0] = m_Hero;
        HeroCatalog::instance = catalog;
        // Reset together with the instance, so that no index left from an earlier catalogue is
        // used with this one.
        HeroCatalog::definitionIndex = nullptr;
        m_Progress->get_Heroes()->AddHero(m_Hero, 3)->RecomputeStats();
        m_Progress->get_Wallet()->get_Coins()->Add(1.0e12);

        GameObject* viewObject = NewObject("Hero view");
        // Held inactive while the component, its kind and its collider are added. The view then
        // wakes on activation with everything in place.
        viewObject->SetActive(false);
        // World y grows upwards while the script's touch y grows downwards on a 480-pixel screen,
        // so 380 here is touch y 100. With the 60 x 80 box, the hero covers touch x 130 to 190 and
        // y 60 to 140.
        viewObject->get_transform()->set_position(Vector3(160.0f, 380.0f, 0.0f));
        m_View = viewObject->AddComponent<BattleHeroView>();
        m_View->kind = static_cast<int32_t>(HeroKind::First);
        auto* box = viewObject->AddComponent<KestrumEngine::BoxCollider2D>();
        box->set_size(KestrumEngine::Vector2(60.0f, 80.0f));
        viewObject->SetActive(true);

        GameObject* slotObject = NewObject("Hero slot");
        m_Slot = slotObject->AddComponent<HeroSlot>();
        m_Slot->heroId = static_cast<int32_t>(HeroKind::First);
        m_Slot->heroView = m_View;
        input->heroSlots = corvane::Array<HeroSlot*>::New(1);
        (*input->heroSlots)[0] = m_Slot;

        HeroTouchNotes::s_Notes.clear();
        TapModel::HitDelivered = Handler<TapHitEvent>("OnHit");
        BattleHeroView::tapped = Handler<BattleHeroViewEvent>("OnTapped");
        BattleHeroView::armedEvent = Handler<BattleHeroViewEvent>("OnArmed");
        BattleHeroView::released = Handler<BattleHeroViewEvent>("OnReleased");
    }
    // These events and the catalogue are static and outlive the fixture. Left set, they would hand
    // this test's handlers and hero to the next one.
    void TearDown() override
    {
        BattleHeroView::tapped = BattleHeroView::armedEvent = BattleHeroView::released = nullptr;
        BattleHeroView::selectionChanged = nullptr;
        m_Progress->get_Heroes()->Release();
        HeroRoster::HeroUnlocked = nullptr;
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        TapSceneTest::TearDown();
    }

    // Looks the hero up in the roster on each call, so a level bought by a tap shows in the next
    // reading.
    int32_t Level() { return m_Progress->get_Heroes()->GetHero(m_Hero)->get_Level(); }
    // The kind's boost item, owned three times and ready; its modifier runs 30 s.
    UpgradeItem* OwnBoostItem()
    {
        UpgradeItem* item = UpgradeItem::New(static_cast<int32_t>(HeroKind::First), nullptr, 3);
        item->modifier = StatModifier::New(StatModifierDefinition::New(
            0, 2, 2.0f, false, System::TimeSpan::FromSeconds(30.0), System::TimeSpan::FromSeconds(60.0)));
        // The modifier goes to the player's stats and the item to the owned items before the view
        // is refreshed. The view was set up earlier, when the player did not own the item, and has
        // to look again.
        m_Progress->get_Stats()->AddModifier(item->modifier);
        m_Progress->get_OwnedItems()->get_Items()->Add(item);
        m_View->RefreshBoostItem();
        return item;
    }
    static std::vector<std::string>& Notes() { return HeroTouchNotes::s_Notes; }

    HeroDefinition* m_Hero = nullptr;
    BattleHeroView* m_View = nullptr;
    HeroSlot* m_Slot = nullptr;
};

TEST_F(TapInputHeroesTest, ATapOnTheShownHeroLevelsItUpWhileATapBesideItHitsTheEnemy)
{
    ASSERT_TRUE(m_View->HasHero()) << "the slot's start shows the roster's selection";
    struct Case
    {
        const char* where;
        int x;
        int y;
        bool onHero;
    };
    // Carried across the cases and raised only where the hero is hit, so a tap beside the hero is
    // checked against the level left by the last hit.
    int32_t level = Level();
    // The box spans x 130 to 190 and y 60 to 140. So (188, 62) lies 2 pixels inside the right and
    // top edges, (192, 100) lies 2 pixels beyond the right edge, and (160, 58) lies 2 pixels above
    // the top.
    for (const Case& c : {Case{"centre", 160, 100, true}, Case{"inside the box's corner", 188, 62, true},
                          Case{"just right of the box", 192, 100, false}, Case{"above the box", 160, 58, false}})
    {
        SCOPED_TRACE(c.where);
        // Each case compares the whole list of notes, so those of the case before must go.
        Notes().clear();
        const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
        Run({"touch-down 1 " + at, "frame", "touch-up 1 " + at, "frame"});
        if (c.onHero)
        {
            // The order counts too: the hero is let go first and the tap is announced after it.
            EXPECT_THAT(Notes(), ElementsAre("released", "hero tapped")) << "no hit on the enemy";
            EXPECT_EQ(Level(), ++level);
        }
        else
        {
            EXPECT_THAT(Notes(), ElementsAre("enemy hit"));
            EXPECT_EQ(Level(), level);
        }
    }
}

TEST_F(TapInputHeroesTest, AnEnemyUnderTheFingerTakesTheTapBeforeTheHeroInFrontOfIt)
{
    const int32_t level = Level();
    // The 2D query now reports this object at any point, including the hero's centre used below.
    // That makes the enemy and the hero compete for one touch.
    HitIn2D(NewObject("Enemy body", kTapLayer));
    Run({"touch-down 1 160 100", "frame", "touch-up 1 160 100", "frame"});
    EXPECT_THAT(Notes(), ElementsAre("enemy hit"));
    EXPECT_EQ(Level(), level) << "no coins spent on a level";
}

TEST_F(TapInputHeroesTest, LiftingAReadyBoostFarEnoughFiresItAndALiftPastHalfwayIsNoTap)
{
    // With a full lift of 3, the cases reach 1, 0.67 and 0.33 of it. The first fires the boost;
    // the second is past halfway, so it neither fires nor taps; the third is short of halfway and
    // still counts as a tap.
    struct Case
    {
        int lift;
        bool fires;
        bool taps;
    };
    // One item serves all three cases. The first uses one of the three owned, so the later cases
    // start from a count of 2.
    UpgradeItem* item = OwnBoostItem();
    // World units are pixels: the full lift is 3.
    for (const Case& c : {Case{3, true, false}, Case{2, false, false}, Case{1, false, true}})
    {
        SCOPED_TRACE(c.lift);
        // Level and count are read anew in each pass because earlier passes may have changed them.
        const int32_t level = Level();
        const int32_t count = item->get_Level();
        Notes().clear();
        // Script points run top-down: up is a smaller y.
        const std::string lifted = "160 " + std::to_string(100 - c.lift);
        Run({"touch-down 1 160 100", "frame", "touch-move 1 160 100", "frame", "touch-move 1 " + lifted, "frame"});
        EXPECT_TRUE(m_View->get_armed());
        EXPECT_TRUE(m_View->get_pressed());
        // Needs a tolerance because thirds have no exact binary value.
        EXPECT_NEAR(m_View->get_liftProgress(), c.lift / 3.0f, 1e-5f);
        Run({"touch-up 1 " + lifted, "frame"});
        EXPECT_EQ(item->get_Level(), c.fires ? count - 1 : count) << "the item is used as the boost fires";
        EXPECT_EQ(item->modifier->get_IsActive(), c.fires);
        EXPECT_EQ(Level(), c.taps ? level + 1 : level);
        EXPECT_FALSE(m_View->get_armed());
        // The hero stays armed over several frames, but the announcement comes once per touch.
        EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "armed"), 1);
        EXPECT_EQ(std::count(Notes().begin(), Notes().end(), "enemy hit"), 0);
        // Ready again for the next case.
        item->modifier->set_StartTime(System::DateTime{});
    }
}

TEST_F(TapInputHeroesTest, ACancelledOrLockedTouchOnAHeroOnlyLetsItGo)
{
    // The boost must be ready, or the view would have nothing to arm and the cancel would prove
    // little.
    OwnBoostItem();
    const int32_t level = Level();
    // Moving from y 100 to 97 is the full lift of 3, which fires the boost when the finger is
    // released normally.
    Run({"touch-down 1 160 100", "frame", "touch-move 1 160 97", "frame"});
    ASSERT_TRUE(m_View->get_armed());
    Run({"touch-cancel 1 160 97", "frame"});
    EXPECT_FALSE(m_View->get_armed());
    EXPECT_FALSE(m_View->get_pressed());
    EXPECT_EQ(Level(), level) << "a cancelled touch is no tap";

    Notes().clear();
    InputFocus::set_Locked(true);
    // Runs the same full lift with a new finger, this time under the lock. Even the release is not
    // announced, since the hero was never pressed.
    Run({"touch-down 2 160 100", "frame", "touch-move 2 160 97", "frame", "touch-up 2 160 97", "frame"});
    EXPECT_THAT(Notes(), IsEmpty()) << "locked input neither presses nor taps the hero";
    EXPECT_EQ(Level(), level);
    EXPECT_FALSE(m_View->get_pressed());
}

TEST_F(TapInputHeroesTest, TheSlotsShowNoHeroAfterAResetAndTheRostersHeroAgainOnRefresh)
{
    ASSERT_EQ(m_View->get_CurrentId()->ToUtf8(), "Aldric");
    // Empties the view but leaves its object and hit box where they are. The tap below still lands
    // inside the box and goes to the enemy because no hero is shown.
    m_Slot->Reset();
    EXPECT_FALSE(m_View->HasHero());
    Notes().clear();
    Run({"touch-down 1 160 100", "frame", "touch-up 1 160 100", "frame"});
    EXPECT_THAT(Notes(), ElementsAre("enemy hit")) << "an empty position is no hero to touch";

    // The roster's choice is made first, since Refresh takes the hero to show from the roster.
    m_Progress->get_Heroes()->SetActive(HeroKind::First, m_Hero->id);
    m_Slot->Refresh();
    EXPECT_EQ(m_View->get_CurrentId()->ToUtf8(), "Aldric");
}
}
