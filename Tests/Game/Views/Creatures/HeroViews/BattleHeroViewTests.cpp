// The battle position of the first hero kind over a running progress: which hero it shows, its
// neighbours and switches, the selection it reports, the glow of its boost item and the boost
// gesture.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/ActiveHeroEntry.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroFigure.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hero_view_tests
{
// Notes the selections reported, as "id figure|none".
class SelectionNotes : public corvane::Object
{
    CORVANE_CLASS(SelectionNotes, corvane::Object)
    static void OnSelection(HeroSelection* selection)
    {
        // With no hero shown the id is an empty string, so the note reads " none" with a leading
        // space.
        s_Notes.push_back(selection->heroId->ToUtf8() + (selection->figure != nullptr ? " figure" : " none"));
    }
    // Shared by the whole test program, so the fixture clears it before each test.
    static inline std::vector<std::string> s_Notes;
};

// Content that vetoes bursts, and with them the boost.
class VetoingContent : public Encounter
{
    CORVANE_CLASS(VetoingContent, Encounter)
    bool BlocksBurst() override { return true; }
};
}

// OnSelection is listed because a test looks it up by name and argument count through FindMethod
// before attaching it to the event.
CORVANE_DEFINE_CLASS(hero_view_tests::SelectionNotes, GameAssembly, "Tests", "SelectionNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnSelection))
CORVANE_DEFINE_CLASS(hero_view_tests::VetoingContent, GameAssembly, "Tests", "VetoingContent", corvane::kClassPublic)

namespace hero_view_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

// A null id becomes "(null)" and so never passes for the empty id, which the view uses for "no
// hero".
std::string Id(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

class BattleHeroViewTest : public HeroViewFixture
{
protected:
    void SetUp() override
    {
        HeroViewFixture::SetUp();
        SelectionNotes::s_Notes.clear();
        // The boost lift and the arc both depend on the screen size; the arc test counts on a
        // width of 320.
        UseFixedScreen();
    }
    // The view of the first kind with a body renderer, showing the roster's selection as the
    // battle line-up asks it to.
    BattleHeroView* NewView() { return NewPosition(); }
    HeroRoster* Roster() { return m_Progress->get_Heroes(); }

    // The boost item of the first kind, owned `count` times, whose modifier runs 30 s and cools
    // down until 60 s after its start.
    UpgradeItem* OwnBoostItem(int32_t count)
    {
        // The count is what get_Level() reports, so using the item once takes 2 down to 1.
        UpgradeItem* item = UpgradeItem::New(static_cast<int32_t>(HeroKind::First), nullptr, count);
        // The modifier has three phases: running for the first 30 s, cooling from 30 s to 60 s,
        // then ready again.
        item->modifier = StatModifier::New(StatModifierDefinition::New(
            0, 2, 2.0f, false, System::TimeSpan::FromSeconds(30.0), System::TimeSpan::FromSeconds(60.0)));
        m_Progress->get_Stats()->AddModifier(item->modifier);
        // A view made before the item is added has to be told with RefreshBoostItem.
        m_Progress->get_OwnedItems()->get_Items()->Add(item);
        return item;
    }
};

TEST_F(BattleHeroViewTest, AwakeMakesAHiddenFigurePerHeroOfTheKindAndSkipsOtherElementsWithAWarning)
{
    // Element 0 stays null and the three heroes follow at 1 to 3. The gap gives the one warning,
    // and the third hero is of another kind, which leaves two figures.
    auto* withGap = corvane::Array<HeroDefinition*>::New(4);
    for (int32_t i = 0; i < 3; ++i)
        (*withGap)[i + 1] = m_Heroes[i];
    // Replaced before the view is made, because the figures are built from the catalogue when the
    // view wakes up.
    HeroCatalog::instance->definitions = withGap;
    BattleHeroView* view = NewView();
    EXPECT_EQ(view->figures->get_Count(), 2) << "Aldric and Brenna";
    // The default is the first usable definition of the kind, not whatever stands at index 0.
    EXPECT_EQ(view->defaultDefinition, m_Heroes[0]);
    EXPECT_EQ(EntriesContaining(BattleHeroView::kNotADefinitionWarning), 1);
    EXPECT_FALSE(view->HasHero());
    EXPECT_FALSE(view->bodyRenderer->get_enabled());
}

// Neighbours over the owned heroes of the kind, in roster order; other kinds never count.
TEST_F(BattleHeroViewTest, NeighboursFollowTheOwnedHeroesOfTheKind)
{
    struct Case
    {
        std::vector<int32_t> owned;
        const char* shown;
        const char* next;
        const char* previous;
    };
    // With two owned heroes of the kind, the other one is both next and previous; with one, both
    // are empty. Hero 2 is of another kind, so {0, 2} behaves like {0}. In the last case hero 1 is
    // owned before hero 0, and Brenna is shown first.
    const Case cases[] = {
        {{0}, "Aldric", "", ""},
        {{0, 2}, "Aldric", "", ""},
        {{0, 1}, "Aldric", "Brenna", "Brenna"},
        {{1, 0, 2}, "Brenna", "Aldric", "Aldric"},
    };
    for (const Case& c : cases)
    {
        // The cases share one roster. Level 0 makes a hero unowned again, so that just the heroes
        // listed in the case count.
        for (HeroState* hero : *Roster()->get_Heroes())
            hero->level = 0;
        for (int32_t index : c.owned)
            Owned(index, 1);
        // Clears the selection the previous case left, so the shown hero follows from the owned
        // ones.
        Roster()->SetActive(HeroKind::First, corvane::String::New(""));
        BattleHeroView* view = NewView();
        EXPECT_EQ(Id(view->get_CurrentId()), c.shown);
        EXPECT_EQ(Id(view->nextId), c.next) << c.shown;
        EXPECT_EQ(Id(view->previousId), c.previous);
        view->ShowNext();
        view->ShowPrevious();
        // The shown hero is compared again just for the cases without neighbours; in the others
        // ShowNext has a hero to move to.
        if (*c.next == '\0')
        {
            EXPECT_EQ(Id(view->get_CurrentId()), c.shown) << "nothing to switch to";
        }
        // Switched off before the next case builds its own view on the same roster.
        view->get_gameObject()->SetActive(false);
    }
}

TEST_F(BattleHeroViewTest, ShowingAHeroBindsItsFigureAndShowNoneReportsTheEmptySelection)
{
    Owned(0, 3);
    Owned(1, 3);
    // Attached before the view is made, so selections reported while it starts are noted too. The
    // check at the end therefore looks at the last note alone.
    Listen(BattleHeroView::selectionChanged, corvane::ClassOf<SelectionNotes>().FindMethod("OnSelection", 1));
    BattleHeroView* view = NewView();
    EXPECT_EQ(Id(view->get_CurrentId()), "Aldric");
    ASSERT_NE(view->GetCurrentHeroState(), nullptr);
    EXPECT_EQ(view->GetCurrentHeroState()->get_Definition(), m_Heroes[0]);
    EXPECT_TRUE(view->bodyRenderer->get_enabled());

    // Turned off by hand to show that asking for the hero already shown still sets up the body
    // instead of returning early.
    view->bodyRenderer->set_enabled(false);
    EXPECT_TRUE(view->ShowHero(view->get_CurrentId(), false, false));
    EXPECT_TRUE(view->bodyRenderer->get_enabled()) << "the current id still sets the body";
    EXPECT_FALSE(view->ShowHero(corvane::String::New("Corwin"), false, false)) << "another kind's hero";

    view->ShowNone();
    // ShowNone also clears the roster's selection for the kind, to an empty id rather than null.
    EXPECT_EQ(Id(Roster()->GetActiveEntry(HeroKind::First)->activeHeroId), "");
    EXPECT_FALSE(view->bodyRenderer->get_enabled());
    EXPECT_FALSE(view->GetFigure(corvane::String::New("Aldric"))->get_gameObject()->get_activeSelf());
    ASSERT_FALSE(SelectionNotes::s_Notes.empty());
    EXPECT_EQ(SelectionNotes::s_Notes.back(), " none");
}

TEST_F(BattleHeroViewTest, ASwitchArcsInAndNoFurtherSwitchStartsWhileItRuns)
{
    Owned(0, 3);
    Owned(1, 3);
    BattleHeroView* view = NewView();
    // The id changes at once while the figure is still on its way, which is why the current hero
    // below is already Brenna during the switch.
    view->SwitchTo(corvane::String::New("Brenna"), true);
    EXPECT_TRUE(view->switching);
    EXPECT_FALSE(view->get_CanSwitch());
    view->ShowNext();
    EXPECT_EQ(Id(view->get_CurrentId()), "Brenna") << "no switch during a switch";
    m_Loop->RunFrame(); // 0.25 of 0.35 s
    EXPECT_TRUE(view->switching);
    EXPECT_NE(view->GetCurrentFigure()->get_transform()->get_localPosition().x, 0.0f);
    // The second frame brings the time to 0.50 s, past the 0.35 s of the switch. The figure has to
    // end exactly at rest, so the comparisons below allow no tolerance.
    m_Loop->RunFrame();
    EXPECT_FALSE(view->switching);
    const Vector3 landed = view->GetCurrentFigure()->get_transform()->get_localPosition();
    EXPECT_EQ(landed.x, 0.0f);
    EXPECT_EQ(landed.y, 0.0f);
}

TEST_F(BattleHeroViewTest, ALevelUpSwitchesToAHeroOfTheKindOnlyAndATapLevelsTheShownHero)
{
    Owned(0, 3);
    Owned(1, 3);
    HeroState* corwin = Owned(2, 3);
    BattleHeroView* view = NewView();
    // The event is raised directly, without changing a level, so the levels set by Owned stay at
    // 3.
    HeroState::LevelledUp->Invoke(corwin, 1);
    EXPECT_EQ(Id(view->get_CurrentId()), "Aldric") << "another kind leaves the view untouched";
    HeroState::LevelledUp->Invoke(Roster()->GetHero(m_Heroes[1]), 1);
    EXPECT_EQ(Id(view->get_CurrentId()), "Brenna");

    // Enough coins for the purchase. Brenna goes from 3 to 4, which shows both that the tap
    // reached the shown hero and that it bought a single level.
    m_Progress->get_Wallet()->get_Coins()->Add(1.0e9);
    view->OnTapped();
    EXPECT_EQ(Roster()->GetHero(m_Heroes[1])->get_Level(), 4);
}

TEST_F(BattleHeroViewTest, AHeroHiredWithCoinsJoinsTheLineUpOfItsKindAtOnce)
{
    BattleHeroView* view = NewView();
    ASSERT_FALSE(view->HasHero());
    m_Progress->get_Wallet()->get_Coins()->Add(1.0e9);
    // The purchase itself succeeds, so the empty view below comes from the kind of the hero and
    // not from a refused unlock.
    ASSERT_TRUE(Roster()->Unlock(m_Heroes[2], false));
    EXPECT_FALSE(view->HasHero()) << "another kind's hire leaves the view alone";

    // The view and the roster are both checked after the tap, since the hired hero has to be shown
    // and also be the active one of its kind.
    view->OnTapped();
    ASSERT_EQ(Id(view->get_CurrentId()), "Aldric") << "a tap on the empty view hires the kind's first hero";
    EXPECT_EQ(Roster()->GetActiveHero(HeroKind::First), Roster()->GetHero(m_Heroes[0])) << "and it fights";
    EXPECT_EQ(view->GetCurrentHeroState(), Roster()->GetHero(m_Heroes[0]));
    EXPECT_TRUE(view->GetCurrentFigure()->get_gameObject()->get_activeSelf());
}

TEST_F(BattleHeroViewTest, TheGlowRisesOverTwoSecondsAndDropsInOneFrame)
{
    BattleHeroView* view = NewView();
    // ApproachGlow takes its step from the time of the last frame, so one frame has to run before
    // the direct calls.
    m_Loop->RunFrame(); // frames of 0.25 s
    view->glowValue = 0.0f;
    // A rise of 1 over 2 s makes 0.25 / 2 = 0.125 per call. Seven calls give 0.875 and the eighth
    // reaches exactly 1, while a single call covers the whole way down.
    for (int frame = 0; frame < 7; ++frame)
        view->ApproachGlow(1.0f);
    EXPECT_NEAR(view->glowValue, 0.875f, 1e-6f);
    view->ApproachGlow(1.0f);
    EXPECT_EQ(view->glowValue, 1.0f);
    view->ApproachGlow(0.0f);
    EXPECT_EQ(view->glowValue, 0.0f);
}

// Screen offsets are world units here (no camera): a lift of 2.7 is the 90 % of 3 units.
TEST_F(BattleHeroViewTest, ReleasingAnArmedBoostHighEnoughUsesTheItem)
{
    struct Case
    {
        float lift;
        bool fires;
    };
    // 2.8 / 3 is about 0.93 and fires; 2.6 / 3 is about 0.87 and does not.
    for (const Case& c : {Case{2.8f, true}, Case{2.6f, false}})
    {
        Owned(0, 3);
        // Added before the view is made, so the view finds it without a refresh.
        UpgradeItem* item = OwnBoostItem(2);
        BattleHeroView* view = NewView();
        view->boostEffect = view->get_gameObject()->AddComponent<KestrumEngine::ParticleSystem>();
        // Played on awake: stopped and cleared, it is idle at once.
        view->boostEffect->Stop(true);
        view->boostEffect->Clear(true);
        // The first press sets the point the lift is measured from; further OnPress calls are the
        // drag.
        view->OnPress(0.0f, 0.0f, 0.0f);
        EXPECT_TRUE(view->get_armed());
        view->OnPress(0.0f, c.lift, 0.0f);
        EXPECT_NEAR(view->get_liftProgress(), c.lift / 3.0f, 1e-6f);
        // The lift progress changes with the press, but the figure is moved during the frame.
        m_Loop->RunFrame();
        EXPECT_NEAR(view->GetCurrentFigure()->get_transform()->get_localPosition().y, c.lift, 1e-5f);
        view->OnRelease(0.0f, c.lift);
        EXPECT_EQ(item->get_Level(), c.fires ? 1 : 2) << c.lift;
        EXPECT_EQ(item->modifier->get_IsActive(), c.fires);
        EXPECT_EQ(view->boostEffect->get_isPlaying(), c.fires) << "the boost effect plays as the boost fires";
        // The gesture is reset whether or not the boost fired.
        EXPECT_FALSE(view->get_armed());
        EXPECT_EQ(view->get_liftProgress(), 0.0f);
        view->get_gameObject()->SetActive(false);
        // Without this the next case would still find the used item, whose modifier may be
        // running.
        m_Progress->get_OwnedItems()->get_Items()->Clear();
    }
}

TEST_F(BattleHeroViewTest, TheBoostAnimatorFlagHoldsWhileTheStartedBoostRuns)
{
    UpgradeItem* item = OwnBoostItem(1);
    BattleHeroView* view = NewView();
    view->boostAnimator = view->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    // Reads the flag from the engine animator behind the script object, found by its instance id.
    // A parameter that has not been created counts as false.
    auto flag = [&] {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(view->boostAnimator->GetInstanceID()));
        const AnimatorParameter* parameter = native->FindParameter(BattleHeroView::boostActiveHash);
        return parameter != nullptr && parameter->boolValue;
    };
    // Started directly on the modifier, so no gesture is involved and the view learns of it
    // through OnBoostStarted.
    ASSERT_TRUE(item->modifier->Start());
    view->OnBoostStarted(item->modifier);
    EXPECT_FALSE(flag()) << "no hero shown";

    Owned(0, 3);
    // The hero was added after the view was made, so the view has to take up the roster's
    // selection again.
    view->ShowRosterSelection();
    view->OnBoostStarted(nullptr);
    EXPECT_FALSE(flag());
    view->OnBoostStarted(item->modifier);
    EXPECT_TRUE(flag());
    m_Loop->RunFrame();
    EXPECT_TRUE(flag()) << "held while the boost runs";
    // The view looks at the modifier once per frame, so the flag falls with the next frame and not
    // with this call.
    item->modifier->EndNow();
    m_Loop->RunFrame();
    EXPECT_FALSE(flag()) << "let go the frame after it ends";
}

TEST_F(BattleHeroViewTest, ABoostThatIsMissingRunningOrCoolingNeverArms)
{
    Owned(0, 3);
    BattleHeroView* view = NewView();
    // The press is registered although nothing can be armed, so OnCancel is needed before the next
    // one.
    view->OnPress(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(view->get_armed()) << "no boost item";
    EXPECT_TRUE(view->get_pressed());
    view->OnCancel();

    UpgradeItem* item = OwnBoostItem(2);
    view->RefreshBoostItem();
    ASSERT_TRUE(item->TryUse());
    view->OnPress(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(view->get_armed()) << "running";
    view->OnCancel();
    // Moves the start 40 s back instead of waiting: past the 30 s of running, still short of the
    // 60 s at which the item is ready again.
    item->modifier->set_StartTime(item->modifier->get_StartTime() - System::TimeSpan::FromSeconds(40.0));
    view->OnPress(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(view->get_armed()) << "cooling down";
}

TEST_F(BattleHeroViewTest, ADownwardDragKeepsTheRestHeightAndAVetoOrASwitchOnlyResets)
{
    Owned(0, 3);
    Owned(1, 3);
    UpgradeItem* item = OwnBoostItem(2);
    BattleHeroView* view = NewView();
    view->OnPress(0.0f, 0.0f, 0.0f);
    // A lift below the starting point is held at 0, so the figure does not sink.
    view->OnPress(0.0f, -2.0f, 0.0f);
    EXPECT_EQ(view->get_liftProgress(), 0.0f);
    m_Loop->RunFrame();
    EXPECT_EQ(view->GetCurrentFigure()->get_transform()->get_localPosition().y, 0.0f);

    auto* content = static_cast<VetoingContent*>(corvane::NewObject(corvane::ClassOf<VetoingContent>()));
    // The press is still armed when the content arrives. The lift of 2.9 is above the 2.7 needed,
    // so the veto alone keeps the item from being used.
    ActiveContent::get_Instance()->SetCurrent(content);
    view->OnPress(0.0f, 2.9f, 0.0f);
    view->OnRelease(0.0f, 2.9f);
    EXPECT_EQ(item->get_Level(), 2) << "vetoed";
    EXPECT_FALSE(view->get_armed());
    // Cleared so that the second half tests the switch and not the veto again.
    ActiveContent::get_Instance()->SetCurrent(nullptr);

    view->OnPress(0.0f, 0.0f, 0.0f);
    view->OnPress(0.0f, 2.9f, 0.0f);
    // The press was armed and high enough before the switch began; the release has to look at the
    // state of the view at that moment.
    view->SwitchTo(corvane::String::New("Brenna"), true);
    view->OnRelease(0.0f, 2.9f);
    EXPECT_EQ(item->get_Level(), 2) << "released during a switch";
    EXPECT_FALSE(view->get_armed());
}

// Without a camera the screen edges are the world points 0 and the screen width.
TEST_F(BattleHeroViewTest, PlaceFigureArcsBetweenHomeAndJustBeyondTheScreenEdges)
{
    Owned(0, 3);
    BattleHeroView* view = NewView();
    view->arcHeight = 2.0f;
    GameObject* centre = Track(GameObject::New(corvane::String::New("Centre")));
    // The centre gives the height at the screen edges, 5, while the view's own position (100, 1)
    // is the home of the figure.
    centre->get_transform()->set_position(Vector3(0.0f, 5.0f, 0.0f));
    view->centre = centre->get_transform();
    view->get_transform()->set_position(Vector3(100.0f, 1.0f, 0.0f));
    KestrumEngine::Transform* figure = view->GetCurrentFigure()->get_transform();
    const float width = 320.0f;
    struct Case
    {
        float x;
        float expectedX;
        float expectedY;
        float roll;
    };
    // At 1 and -1 the figure stands half a unit beyond the left and right edge, at 0 it is home.
    // At 0.5 the x is halfway between -0.5 and 100, which is 49.75; the y is halfway between 1 and
    // 5, which is 3, plus the arc height of 2. The roll follows x at -50 degrees per unit.
    const Case cases[] = {
        {1.0f, -0.5f, 5.0f, -50.0f},
        {-1.0f, width + 0.5f, 5.0f, 50.0f},
        {0.0f, 100.0f, 1.0f, 0.0f},
        {0.5f, (100.0f - 0.5f) / 2.0f, 3.0f + 2.0f, -25.0f},
    };
    for (const Case& c : cases)
    {
        view->PlaceFigure(figure, c.x);
        const Vector3 at = figure->get_position();
        EXPECT_NEAR(at.x, c.expectedX, 1e-3f) << c.x;
        EXPECT_NEAR(at.y, c.expectedY, 1e-3f) << c.x;
        // The z component of a rotation about z is the sine of half the angle. Dividing by 360
        // instead of 180 converts to radians and halves in one step: -50 degrees gives about
        // -0.436 and a z of about -0.423.
        const float half = c.roll * 3.14159265f / 360.0f;
        EXPECT_NEAR(figure->get_localRotation().z, std::sin(half), 1e-5f) << c.x;
    }
}

TEST_F(BattleHeroViewTest, APreviewOfAnUnknownIdIsIgnored)
{
    Owned(0, 3);
    Owned(1, 3);
    BattleHeroView* view = NewView();
    // No figure belongs to this id, so the preview has to stay empty instead of keeping an id that
    // cannot be shown.
    view->PreviewAt(corvane::String::New("Nobody"), 0.5f);
    EXPECT_EQ(Id(view->previewNextId), "");
    view->PreviewNext(corvane::String::New("Brenna"));
    EXPECT_EQ(Id(view->previewNextId), "Brenna");
    EXPECT_TRUE(view->GetFigure(corvane::String::New("Brenna"))->get_gameObject()->get_activeSelf());
    // Clearing has to hide the previewed figure as well as forget its id, or it would stay on
    // screen beside the current hero.
    view->ClearPreviews();
    EXPECT_EQ(Id(view->previewNextId), "");
    EXPECT_FALSE(view->GetFigure(corvane::String::New("Brenna"))->get_gameObject()->get_activeSelf());
}

TEST_F(BattleHeroViewTest, WithoutARunningSessionTheViewRaisesInsteadOfCrashing)
{
    kestrum::test::InstalledGameData::Run(nullptr);
    GameObject* object = Track(GameObject::New(corvane::String::New("Position")));
    // Kept inactive so the view does not wake up without a session; the explicit Refresh call is
    // then the one place that can raise.
    object->SetActive(false);
    auto* view = object->AddComponent<BattleHeroView>();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { view->Refresh(false); }), "NullReferenceException");
}
}
