/*
 * Exercises small gameplay behaviours one at a time: object placement, a flag gate, a panel
 * toggle, an icon row, a pooled effect spawner and a few static helpers. A common fixture adds a
 * search over recorded log messages, and two fixtures derived from it build the gate and the
 * toggle with the objects they act on. Tests drive the code by direct calls or static events, and
 * run loop frames where set-up or animation must happen before a check. Progress is installed as
 * the running game before the code under test reads it, and is taken out again before the
 * installation ends.
 */
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/TapLoop/ObjectChecks.h"
#include "Game/Model/TapLoop/PrefabPlacer.h"
#include "Game/Model/TapLoop/ProgressProbes.h"
#include "Game/Views/Screens/HighlightCycler.h"
#include "Game/Views/TapLoop/IconRow.h"
#include "Game/Views/TapLoop/IdFlagGate.h"
#include "Game/Views/TapLoop/PanelToggle.h"
#include "Game/Views/TapLoop/ScatterSpawner.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Images/Image.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

// The object comes back active, so a caller that must wire a component before it is enabled has to
// switch the object off first.
GameObject* NewNamed(const char* name)
{
    return GameObject::New(corvane::String::New(name));
}

class SmallBehaviourTest : public kestrum::test::GameFixture
{
protected:
    // Matches a substring in the entries recorded so far, whatever their order or number. A true
    // result therefore shows that a message was logged at some point, not that it was logged once
    // or last.
    bool Logged(const std::string& fragment) const
    {
        const auto entries = m_Log->Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const kestrum::test::LogEntryRecorder::Entry& entry) {
            return entry.message.find(fragment) != std::string::npos;
        });
    }
};

TEST_F(SmallBehaviourTest, PlacedCopiesSitAtTheirLocalPointTurnedAboutZWhateverTheParent)
{
    GameObject* prefab = NewNamed("Marker");
    KestrumEngine::Transform* parent = NewNamed("Parent")->get_transform();
    // The parent is moved and turned away from the origin on purpose. A placement done in world
    // space would then leave local values other than the ones expected below.
    parent->set_position(Vector3(5.0f, -2.0f, 7.0f));
    parent->set_rotation(Quaternion::Euler(Vector3(10.0f, 20.0f, 30.0f)));

    GameObject* plain = PrefabPlacer::Spawn(prefab->get_transform(), parent);
    EXPECT_EQ(plain->get_transform()->get_parent(), parent);
    EXPECT_EQ(plain->get_transform()->get_localPosition(), Vector3(0.0f, 0.0f, 0.0f));
    const Quaternion none = plain->get_transform()->get_localRotation();
    // A quaternion and its negation describe the same rotation, so w may be 1 or -1 when there is
    // no turn. The absolute value accepts both.
    EXPECT_NEAR(std::fabs(none.w), 1.0f, 1e-6f);

    // The arguments are the local x, y and z followed by the turn in degrees.
    GameObject* turned = PrefabPlacer::Spawn(prefab->get_transform(), parent, 1.0f, 2.0f, 3.0f, 90.0f);
    EXPECT_EQ(turned->get_transform()->get_localPosition(), Vector3(1.0f, 2.0f, 3.0f));
    // Turning the x axis by 90 degrees about z gives (cos 90, sin 90, 0) = (0, 1, 0). A turn about
    // x would leave it at (1, 0, 0) and one about y would send it along z, so this vector tells
    // the axes apart.
    const Vector3 right = turned->get_transform()->get_localRotation() * Vector3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(right.x, 0.0f, 1e-5f);
    EXPECT_NEAR(right.y, 1.0f, 1e-5f);
}

class IdFlagGateTest : public SmallBehaviourTest
{
protected:
    void SetUp() override
    {
        SmallBehaviourTest::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Target = NewNamed("Badge");
        m_GateObject = NewNamed("Gate");
        // The gate stays disabled until a test switches its object on, which lets the test count
        // the event's listeners beforehand.
        m_GateObject->SetActive(false);
        m_Gate = m_GateObject->AddComponent<IdFlagGate>();
        m_Gate->target = m_Target->get_transform();
    }
    void TearDown() override
    {
        // The event is static and outlives the fixture, so a handler left on it would be called in
        // later tests.
        IdFlagsModel::IdAdded = nullptr;
        // The progress is withdrawn while the installation that holds the running game still
        // exists; the reset on the next line must come second.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        SmallBehaviourTest::TearDown();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Target = nullptr;
    GameObject* m_GateObject = nullptr;
    IdFlagGate* m_Gate = nullptr;
};

TEST_F(IdFlagGateTest, TheTargetShowsOnceTheFirstMilestoneIsRecordedAndStaysShown)
{
    // If the milestone were there from the start, the target would be shown at once and the hidden
    // state could not be observed.
    if (m_Progress->get_IdFlags()->Contains(IdFlagGate::kMilestoneId))
        GTEST_SKIP() << "a new progress records the milestone by itself";
    // An event without handlers is a null delegate, so it has to be counted as 0 before its
    // invocation list is asked for.
    const auto listeners = [] {
        return IdFlagsModel::IdAdded == nullptr ? 0 : IdFlagsModel::IdAdded->GetInvocationList()->get_Length();
    };
    // The baseline is compared at the end instead of a fixed 0, so handlers that other code
    // attached earlier do not disturb the check.
    const int32_t before = listeners();
    m_GateObject->SetActive(true);
    m_Loop->RunFrame();
    EXPECT_FALSE(m_Target->get_activeSelf()) << "hidden until the milestone";
    // This step needs an id other than kMilestoneId; if the constant became 3, the expectation
    // below would fail.
    m_Progress->get_IdFlags()->Add(3);
    EXPECT_FALSE(m_Target->get_activeSelf()) << "another id checks again, but the milestone is missing";
    m_Progress->get_IdFlags()->Add(IdFlagGate::kMilestoneId);
    EXPECT_TRUE(m_Target->get_activeSelf());
    m_Gate->Refresh();
    EXPECT_TRUE(m_Target->get_activeSelf());
    // Hide acts without regard to the recorded flag: the milestone is still held, yet the target
    // goes away. It also prepares the next step, which needs a hidden target.
    m_Gate->Hide();
    EXPECT_FALSE(m_Target->get_activeSelf());

    // The second gate sits on an active object and gets its target after being added. That is
    // early enough, because the frame run below is what brings the target back.
    GameObject* second = NewNamed("Second gate");
    second->AddComponent<IdFlagGate>()->target = m_Target->get_transform();
    m_Loop->RunFrame();
    EXPECT_TRUE(m_Target->get_activeSelf()) << "a progress that holds the milestone shows the target at set-up";
    // Immediate destruction matters here: the listener count is read straight afterwards, with no
    // frame in between for a delayed destruction to happen.
    KestrumEngine::Object::DestroyImmediate(second);
    KestrumEngine::Object::DestroyImmediate(m_GateObject);
    EXPECT_EQ(listeners(), before) << "both gates let go of the event";
}

class PanelToggleTest : public SmallBehaviourTest
{
protected:
    void SetUp() override
    {
        SmallBehaviourTest::SetUp();
        m_Panel = NewNamed("Panel");
        m_Cycler = NewNamed("Cycler")->AddComponent<HighlightCycler>();
        m_Cycler->entryCount = 3;
        GameObject* host = NewNamed("Toggle");
        // The toggle must find its panel and cycler when it is enabled, so the host is off while
        // the fields are filled. Enabling it also hides the panel, which was created active; the
        // test's first check relies on that.
        host->SetActive(false);
        m_Toggle = host->AddComponent<PanelToggle>();
        m_Toggle->panel = m_Panel;
        m_Toggle->cycler = m_Cycler;
        host->SetActive(true);
    }

    GameObject* m_Panel = nullptr;
    HighlightCycler* m_Cycler = nullptr;
    PanelToggle* m_Toggle = nullptr;
};

TEST_F(PanelToggleTest, ShowingPausesTheCyclerAndRestartsItOnceHidingNeverRestartsIt)
{
    EXPECT_FALSE(m_Panel->get_activeSelf());
    EXPECT_FALSE(m_Cycler->get_Paused());
    // A restart holds the timer at least one interval; a short timer shows whether one happened.
    m_Cycler->timer = 0.1f;
    m_Toggle->SetShown(true);
    EXPECT_TRUE(m_Panel->get_activeSelf());
    EXPECT_TRUE(m_Cycler->get_Paused());
    EXPECT_FLOAT_EQ(m_Cycler->timer, m_Cycler->interval) << "restarted";
    // The timer is shortened again so that a second restart would show: it would jump back to the
    // interval instead of staying at 0.1.
    m_Cycler->timer = 0.1f;
    m_Toggle->SetShown(true);
    EXPECT_FLOAT_EQ(m_Cycler->timer, 0.1f) << "shown again: no second restart";
    // Hiding lifts the pause and leaves the remaining time alone, so the cycler goes on from 0.1
    // and not from a full interval.
    m_Toggle->SetShown(false);
    EXPECT_FLOAT_EQ(m_Cycler->timer, 0.1f);
    EXPECT_FALSE(m_Cycler->get_Paused());
    EXPECT_FALSE(m_Panel->get_activeSelf());

    // The test attaches nothing to the cycler itself. The panel can react only because the toggle
    // hooked itself to the cycler it was given.
    m_Cycler->RequestAction();
    EXPECT_TRUE(m_Panel->get_activeSelf()) << "the cycler's action toggles";
    m_Toggle->Toggle();
    EXPECT_FALSE(m_Panel->get_activeSelf());
}

TEST_F(SmallBehaviourTest, AnIconRowReusesItsViewsAndHidesTheOnesItDoesNotNeed)
{
    GameObject* prefabObject = NewNamed("Icon");
    IconView* prefab = prefabObject->AddComponent<IconView>();
    prefab->image = prefabObject->AddComponent<KestrumEngine::UI::Image>();
    IconRow* row = NewNamed("Row")->AddComponent<IconRow>();
    row->root = NewNamed("Root");
    row->parent = NewNamed("Icons")->get_transform();
    row->prefab = prefab;
    // A count of 0 yields an empty list, not null; the loop at the end of the test uses both
    // forms.
    const auto entries = [](int count) {
        auto* list = IconRow::EntryList::New();
        for (int i = 0; i < count; ++i)
            list->Add(IconEntry::New(nullptr));
        return list;
    };
    // Counts each view's own active flag, which does not depend on its parents. Views hidden
    // merely by switching off the root would still be counted.
    const auto activeViews = [row] {
        int active = 0;
        for (IconView* view : *row->views)
            active += view->get_gameObject()->get_activeSelf() ? 1 : 0;
        return active;
    };
    row->Show(entries(5));
    EXPECT_EQ(row->views->get_Count(), 5);
    // Five children for five views also shows that the views hang under the parent and that the
    // prefab itself was not moved there.
    EXPECT_EQ(row->parent->get_childCount(), 5);
    row->Show(entries(3));
    EXPECT_EQ(row->views->get_Count(), 5) << "never shrunk";
    EXPECT_EQ(activeViews(), 3);
    EXPECT_TRUE(row->root->get_activeSelf());
    // Null and an empty list must have the same effect. The cast gives both elements one type,
    // without which the braced list could not be deduced.
    for (IconRow::EntryList* none : {static_cast<IconRow::EntryList*>(nullptr), entries(0)})
    {
        row->Show(none);
        EXPECT_EQ(activeViews(), 0);
        EXPECT_FALSE(row->root->get_activeSelf());
    }
}

TEST_F(SmallBehaviourTest, ScatteredEffectsFlyFromThePointToTheColliderAreaOrTheOrigin)
{
    GameObject* prefabObject = NewNamed("Spark");
    KitTweenPosition* prefab = prefabObject->AddComponent<KitTweenPosition>();
    // The bounds are in the spawner's local space and limit where a flight may end.
    struct Case
    {
        const char* name;
        bool collider;
        float minX, maxX, minY, maxY;
    };
    // A box of size (2, 1) reaches 1 to each side and 0.5 up and down from its offset (0, 0.5),
    // which gives x from -1 to 1 and y from 0 to 1. Without a collider the range shrinks to the
    // single point 0.
    const Case cases[] = {{"collider of size (2, 1) at (0, 0.5)", true, -1.0f, 1.0f, 0.0f, 1.0f},
                          {"no collider", false, 0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        GameObject* host = NewNamed("Scatter");
        // The collider and the prefab have to be in place before activation, since the pool is
        // filled at that moment.
        host->SetActive(false);
        host->get_transform()->set_position(Vector3(3.0f, 4.0f, 0.0f));
        if (row.collider)
        {
            auto* box = host->AddComponent<KestrumEngine::BoxCollider2D>();
            box->set_size(KestrumEngine::Vector2{2.0f, 1.0f});
            box->set_offset(KestrumEngine::Vector2{0.0f, 0.5f});
        }
        ScatterSpawner* spawner = host->AddComponent<ScatterSpawner>();
        spawner->prefab = prefab;
        host->SetActive(true);
        EXPECT_EQ(host->get_transform()->get_childCount(), ScatterSpawner::kPooledCount) << "made up front";
        // End points are scattered, so one spawn proves little; twelve samples are held against
        // the bounds.
        for (int i = 0; i < 12; ++i)
        {
            spawner->Spawn(5.0f, 6.0f, 1.0f);
            KitTweenPosition* flown = nullptr;
            // Pooled children are inactive while they wait, so the active one is the effect just
            // spawned. This depends on the previous round's effect having finished; with several
            // active, the last child would win.
            for (int32_t c = 0; c < host->get_transform()->get_childCount(); ++c)
            {
                auto* tween = host->get_transform()->GetChild(c)->GetComponent<KitTweenPosition>();
                if (tween->get_gameObject()->get_activeSelf())
                    flown = tween;
            }
            ASSERT_NE(flown, nullptr);
            // The spawner stands at (3, 4, 0), so the point (5, 6, 1) becomes (5 - 3, 6 - 4, 1 -
            // 0) = (2, 2, 1).
            EXPECT_EQ(flown->startValue, Vector3(2.0f, 2.0f, 1.0f)) << "from the point, relative to the spawner";
            EXPECT_GE(flown->endValue.x, row.minX);
            EXPECT_LE(flown->endValue.x, row.maxX);
            EXPECT_GE(flown->endValue.y, row.minY);
            EXPECT_LE(flown->endValue.y, row.maxY);
            EXPECT_EQ(flown->endValue.z, 0.0f);
            // Six frames are enough for the flight to end, which the search in the next round
            // needs as well.
            m_Loop->RunFrames(6);
            EXPECT_FALSE(flown->get_gameObject()->get_activeSelf()) << "a finished effect goes back to the pool";
        }
    }
}

TEST_F(SmallBehaviourTest, ObjectChecksRefuseEmptyKeysAndClearUnmarkedObjects)
{
    EXPECT_FALSE(ObjectChecks::IsLocalizationKey(corvane::String::Empty()));
    EXPECT_TRUE(Logged(std::string(ObjectChecks::kNoKeyBefore) + ObjectChecks::kNoKeyAfter));
    EXPECT_FALSE(ObjectChecks::IsLocalizationKey(nullptr));

    // The lookup gives null even for a non-empty key and a live object.
    EXPECT_EQ(ObjectChecks::Lookup(corvane::String::New("anything"), NewNamed("Any")), nullptr);
    EXPECT_TRUE(ObjectChecks::IsNullOrMarked(nullptr));
    GameObject* gone = NewNamed("Gone");
    // The C++ pointer keeps its value after this, so a plain comparison with nullptr would miss
    // the destroyed object.
    KestrumEngine::Object::DestroyImmediate(gone);
    EXPECT_TRUE(ObjectChecks::IsNullOrMarked(gone)) << "a destroyed object counts as null";
    // Declared as Object* because ClearIfUnmarked changes the caller's own variable. This name
    // differs from the one used further down by its suffix alone, and that suffix decides the
    // outcome.
    KestrumEngine::Object* marked = NewNamed("Hero (stand-in)");
    EXPECT_TRUE(ObjectChecks::IsNullOrMarked(marked));
    ObjectChecks::ClearIfUnmarked(marked);
    EXPECT_NE(marked, nullptr);

    KestrumEngine::Object* real = NewNamed("Hero");
    EXPECT_FALSE(ObjectChecks::IsNullOrMarked(real));
    ObjectChecks::ClearIfUnmarked(real);
    EXPECT_EQ(real, nullptr);
    EXPECT_TRUE(Logged(std::string(ObjectChecks::kUnmarkedBefore) + "Hero" + ObjectChecks::kUnmarkedAfter));
}

TEST_F(SmallBehaviourTest, TheProgressProbesAnswerFalseAndLogNoMilestones)
{
    // Declared first in the test and destroyed at its end, so Run(nullptr) below still finds the
    // installation alive.
    kestrum::test::InstalledGameData installed;
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    kestrum::test::InstalledGameData::Run(progress);
    progress->get_KeyedCounts()->Set(0, 4);
    EXPECT_FALSE(ProgressProbes::CheckFirstCount()) << "even with a count above 0";
    ProgressProbes::CountMilestones(7);
    EXPECT_TRUE(Logged("Stage milestones: 0 reached by stage 7."));
    // Takes no stage from the caller; with this new progress the message names stage 1.
    ProgressProbes::LogStageMilestones();
    EXPECT_TRUE(Logged("Stage milestones: 0 reached by stage 1."));
    kestrum::test::InstalledGameData::Run(nullptr);

    // A box made without a value holds 0. The negative start checks that the sign survives a read
    // and a write: -3 * 2 = -6.
    EXPECT_EQ(IntBox::New()->get_Value(), 0);
    IntBox* box = IntBox::New(-3);
    box->set_Value(box->get_Value() * 2);
    EXPECT_EQ(box->get_Value(), -6);
}
}
