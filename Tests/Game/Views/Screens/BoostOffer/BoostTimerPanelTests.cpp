/*
 * Steps a boost countdown through six frames and checks after each one whether the panel is shown,
 * what its clock reads and whether its text was set again. SetUp puts the panel on one object and
 * its text on another, and the fixture's model supplies the time that Update reads.
 */
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/BoostOffer/BoostTimerPanel.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Game/Model/Screens/BoostOffer/BoostOfferTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace boost_offer_tests
{
using KestrumEngine::GameObject;

class BoostTimerPanelTest : public BoostOfferFixture
{
protected:
    void SetUp() override
    {
        BoostOfferFixture::SetUp();
        m_Host = GameObject::New(corvane::String::New("Boost Timer"));
        m_Host->AddComponent<KestrumEngine::CanvasGroup>();
        m_Panel = m_Host->AddComponent<BoostTimerPanel>();
        m_Panel->panel = m_Host->AddComponent<PanelVisibility>();
        m_Panel->timeText = GameObject::New(corvane::String::New("Boost Time"))->AddComponent<::Text>();
        m_Panel->timeText->set_text(corvane::String::New(""));
    }
    void TearDown() override
    {
        // The text lives on its own object and is reached through the panel, so it goes before the
        // host that carries the panel.
        KestrumEngine::Object::DestroyImmediate(m_Panel->timeText->get_gameObject());
        KestrumEngine::Object::DestroyImmediate(m_Host);
        BoostOfferFixture::TearDown();
    }
    std::string Clock(int seconds) { return TimeFormat::FormatClock(System::TimeSpan::FromSeconds(seconds))->ToUtf8(); }

    GameObject* m_Host = nullptr;
    BoostTimerPanel* m_Panel = nullptr;
};

TEST_F(BoostTimerPanelTest, TheCountdownIsRewrittenOncePerWholeSecondAndShowsZeroBeforeThePanelHides)
{
    m_Panel->Update();
    EXPECT_FALSE(m_Panel->panel->get_IsShown()) << "no boost is active";

    ReachReady();
    ASSERT_TRUE(m_Model->Choose(1)) << "60 s";
    // Seconds ticked before each frame of the panel, and what it shows then.
    const struct
    {
        // From 60 s the ticks leave 60, 59.5, 59.25, 59, 0.25 and 0 s. The clock drops the
        // fraction, so 59.5 reads 59 and 0.25 reads 0 with the panel still up.
        float tick;
        bool shown;
        int seconds;
        bool rewritten;
    } frames[] = {
        {0.0f, true, 60, true},   {0.5f, true, 59, true},  {0.25f, true, 59, false},
        {0.25f, true, 59, false}, {58.75f, true, 0, true}, {0.25f, false, 0, false},
    };
    corvane::String* previous = m_Panel->timeText->get_text();
    int index = 0;
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(index++);
        m_Model->Tick(frame.tick);
        m_Panel->Update();
        EXPECT_EQ(m_Panel->panel->get_IsShown(), frame.shown);
        EXPECT_EQ(m_Panel->timeText->get_text()->ToUtf8(), Clock(frame.seconds));
        // This compares the string objects, not their characters, so an equal but newly made text
        // would be noticed.
        EXPECT_EQ(m_Panel->timeText->get_text() != previous, frame.rewritten);
        previous = m_Panel->timeText->get_text();
    }
}
}
