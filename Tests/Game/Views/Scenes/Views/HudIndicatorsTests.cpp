/*
 * Checks a display that shows or hides three child objects in answer to game events: an added id
 * flag, a started encounter, and a timed event that it polls. The fixture clears the static
 * events, starts a timed event and builds the display while its host is inactive, then activates
 * it, which subscribes it and refreshes it for the first time. The tests raise the events or run
 * frames and read the active states of the children. A second fixture covers the button that loads
 * the main scene.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/HudIndicators.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Game/Views/Screens/ZoneDetails/StageGate.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Support/TimedEventTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace hud_indicators_tests
{
using KestrumEngine::GameObject;

// An encounter whose special-kind answer is the test's.
class SpecialEncounter : public Encounter
{
    CORVANE_CLASS(SpecialEncounter, Encounter)

public:
    static SpecialEncounter* New(bool boss, bool special)
    {
        auto* made = static_cast<SpecialEncounter*>(corvane::NewObject(corvane::ClassOf<SpecialEncounter>()));
        made->isBoss = boss;
        made->special = special;
        return made;
    }
    // Answers with the field, so a case can make an encounter special without a definition or a
    // stage behind it.
    bool SuppressesTips() override { return special; }
    bool special = false;
};

class HudIndicatorsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StageGate::set_IsBlocked(false);
        IdFlagsModel::IdAdded = nullptr;
        Encounter::Started = nullptr;
        // The event has to run before the host is activated below, because the refresh on enabling
        // already looks for it.
        m_Event = std::make_unique<kestrum::test::RunningTimedEvent>(m_WalletStore, m_ProgressStore, m_ExtraStore,
                                                                     m_LocalStore);
        m_Host = GameObject::New(corvane::String::New("Hud"));
        // Kept inactive while the component is added and its fields are filled, so that it is
        // enabled only once all its children are in place.
        m_Host->SetActive(false);
        m_Hud = m_Host->AddComponent<HudIndicators>();
        m_Hud->flagObject = Child("Flag");
        m_Hud->eventObject = Child("Event");
        m_Hud->encounterPanel = Child("Encounter Panel")->AddComponent<PanelVisibility>();
        m_Host->SetActive(true);
    }
    void TearDown() override
    {
        // The display goes first, while the event and the stores it reads still exist; m_Event is
        // released only afterwards.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        StageGate::set_IsBlocked(false);
        IdFlagsModel::IdAdded = nullptr;
        Encounter::Started = nullptr;
        m_Event.reset();
        GameFixture::TearDown();
    }
    // Children start inactive, so one that is found active was switched on by the display or by
    // the test itself.
    GameObject* Child(const char* name)
    {
        GameObject* child = GameObject::New(corvane::String::New(name));
        child->get_transform()->SetParent(m_Host->get_transform(), false);
        child->SetActive(false);
        return child;
    }
    // The flags belong to the progress of the running event; ids have to be added there for the
    // display to hear of them.
    IdFlagsModel* Flags() { return m_Event->progress->get_IdFlags(); }

    std::unique_ptr<kestrum::test::RunningTimedEvent> m_Event;
    GameObject* m_Host = nullptr;
    HudIndicators* m_Hud = nullptr;
};

TEST_F(HudIndicatorsTest, TheEncounterPanelShowsOnlyOrdinaryEncountersOnceFlagFourIsHeld)
{
    const struct
    {
        const char* name;
        bool boss;
        bool special;
        bool shownWithFlag;
    } cases[] = {{"ordinary", false, false, true}, {"boss", true, false, false}, {"special", false, true, false}};
    // The round without the flag has to come first, since the flag, once added, is held for the
    // rest of the test.
    for (bool withFlag : {false, true})
    {
        if (withFlag)
            Flags()->Add(HudIndicators::kFlagId);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (withFlag ? " with flag 4" : " before flag 4"));
            // Put in the opposite of the expected state, so that the display has to change the
            // panel in all six combinations. For an ordinary encounter with the flag it starts
            // hidden and must be shown; in the other five it starts shown and must be hidden.
            m_Hud->encounterPanel->SetShown(!(withFlag && c.shownWithFlag));
            Encounter::Started->Invoke(SpecialEncounter::New(c.boss, c.special));
            EXPECT_EQ(m_Hud->encounterPanel->get_IsShown(), withFlag && c.shownWithFlag);
            EXPECT_EQ(m_Hud->flagObject->get_activeSelf(), withFlag);
        }
    }
}

TEST_F(HudIndicatorsTest, OnlyFlagFourRefreshesTheDisplay)
{
    EXPECT_TRUE(m_Hud->eventObject->get_activeSelf()) << "the enable refreshes at once: the event runs";
    EXPECT_FALSE(m_Hud->flagObject->get_activeSelf());
    // Hidden by hand although the event runs, so any refresh would switch it on again and give
    // itself away. No frame is run in this test, so the poll cannot interfere.
    m_Hud->eventObject->SetActive(false);
    Flags()->Add(3);
    Flags()->Add(15);
    EXPECT_FALSE(m_Hud->eventObject->get_activeSelf()) << "another id refreshes nothing";
    Flags()->Add(HudIndicators::kFlagId);
    EXPECT_TRUE(m_Hud->eventObject->get_activeSelf());
    EXPECT_TRUE(m_Hud->flagObject->get_activeSelf());
}

TEST_F(HudIndicatorsTest, TheEventObjectHidesWhileTheStageGateIsBlockedAndReturnsWithinASecond)
{
    ASSERT_TRUE(m_Hud->eventObject->get_activeSelf());
    StageGate::Block();
    // Called directly, so the blocked state is checked without waiting for the poll.
    m_Hud->RefreshEvent();
    EXPECT_FALSE(m_Hud->eventObject->get_activeSelf()) << "hidden although the event runs";
    StageGate::set_IsBlocked(false);
    // Frames of a quarter second: the once-a-second poll brings it back within four.
    int frames = 0;
    // The limit of 8 frames ends the loop if the object never returns; the check for 4 or fewer
    // below then fails instead of the test hanging.
    while (!m_Hud->eventObject->get_activeSelf() && frames < 8)
    {
        m_Loop->RunFrame();
        ++frames;
    }
    EXPECT_TRUE(m_Hud->eventObject->get_activeSelf());
    EXPECT_LE(frames, 4);
    // Once the event is over the poll hides it.
    m_Event->SetDay(3.0);
    // Four frames of a quarter second make the full second within which the poll must notice that
    // the event has ended.
    m_Loop->RunFrames(4);
    EXPECT_FALSE(m_Hud->eventObject->get_activeSelf());
}

TEST_F(HudIndicatorsTest, ADisabledDisplayHearsNoMoreEvents)
{
    m_Host->SetActive(false);
    // The setup cleared both events before the display subscribed, so null here means that it
    // removed its handlers and that no one else was listening.
    EXPECT_EQ(IdFlagsModel::IdAdded, nullptr);
    EXPECT_EQ(Encounter::Started, nullptr);
    Flags()->Add(HudIndicators::kFlagId);
    EXPECT_FALSE(m_Hud->flagObject->get_activeSelf());
}

// Uses the screen fixture in place of the one above, because this test needs its frames and its
// record of scene loads, and no display object: OpenMainScene is static.
class HudMainSceneTest : public kestrum::test::ScreenFixture
{
};

TEST_F(HudMainSceneTest, TheDisplaysButtonBringsUpTheMainScene)
{
    HudIndicators::OpenMainScene();
    // The load is not expected within the call itself; a few frames are run before it is counted.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(m_SceneLoads.LoadsOf(SceneTransitionService::FirstSceneName), 1);
}
}

// The registered name differs from the C++ name, so a lookup by name has to ask for
// HudSpecialEncounter.
CORVANE_DEFINE_CLASS(hud_indicators_tests::SpecialEncounter, GameAssembly, "Tests", "HudSpecialEncounter",
                     corvane::kClassPublic)
