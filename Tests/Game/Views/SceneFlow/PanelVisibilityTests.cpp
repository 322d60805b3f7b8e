/*
 * Checks how a panel is shown and hidden through its active state, its alpha and whether it takes
 * taps. SetShown applies its result at once, while ShowActivate leaves the alpha to a fade that
 * needs frames. The fixture's loop supplies those frames, a quarter second each, so the fade
 * values can be worked out by hand.
 */
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::CanvasGroup;
using KestrumEngine::GameObject;

class PanelVisibilityTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Host = GameObject::New(corvane::String::New("Panel"));
        // The group goes on before the panel, because the panel wakes as it is added and the tap
        // test expects the group to be set by then.
        m_Group = m_Host->AddComponent<CanvasGroup>();
        m_Panel = m_Host->AddComponent<PanelVisibility>();
    }

    GameObject* m_Host = nullptr;
    CanvasGroup* m_Group = nullptr;
    PanelVisibility* m_Panel = nullptr;
};

TEST_F(PanelVisibilityTest, SetShownSetsTheActiveStateAndTheAlphaAtOnce)
{
    struct Case
    {
        bool deactivateWhenHidden;
        bool shown;
        bool activeAfter;
        float alphaAfter;
    };
    const Case cases[] = {
        {false, false, true, 0.0f},
        {true, false, false, 0.0f},
        {false, true, true, 1.0f},
        {true, true, true, 1.0f},
    };
    ASSERT_NE(m_Group, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "deactivate " << c.deactivateWhenHidden << ", shown " << c.shown);
        // Starting active at half alpha makes each expected alpha a real change, and lets the one
        // deactivating case, {true, false}, stand out.
        m_Host->SetActive(true);
        m_Group->set_alpha(0.5f);
        m_Panel->deactivateWhenHidden = c.deactivateWhenHidden;
        m_Panel->SetShown(c.shown);
        EXPECT_EQ(m_Host->get_activeSelf(), c.activeAfter);
        EXPECT_FLOAT_EQ(m_Group->get_alpha(), c.alphaAfter);
        EXPECT_EQ(m_Panel->get_IsShown(), c.shown);
    }
}

TEST_F(PanelVisibilityTest, ShowActivateActivatesAnInactivePanelAndFadesItIn)
{
    m_Panel->SetShown(false);
    m_Host->SetActive(false);
    m_Panel->fadeInTime = 0.5f;
    m_Panel->ShowActivate(true);
    EXPECT_TRUE(m_Host->get_activeSelf());
    EXPECT_FLOAT_EQ(m_Group->get_alpha(), 0.0f) << "the alpha follows frame by frame";
    m_Loop->RunFrame(); // a quarter second
    EXPECT_NEAR(m_Group->get_alpha(), 0.5f, 1e-5f);
    // One frame was half of the 0.5 s fade; three more run past its end, where the alpha has to
    // stay at 1.
    m_Loop->RunFrames(3);
    EXPECT_FLOAT_EQ(m_Group->get_alpha(), 1.0f);
    m_Panel->fadeOutTime = 0.0f;
    m_Panel->ShowActivate(false);
    EXPECT_TRUE(m_Host->get_activeSelf()) << "hiding never deactivates";
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(m_Group->get_alpha(), 0.0f);
}

// A hidden panel takes no taps (its buttons stay under an alpha of 0 otherwise and catch the taps
// meant for what is drawn over them); a shown one takes them again, at once or fading in.
TEST_F(PanelVisibilityTest, OnlyAShownPanelTakesTaps)
{
    // The panel woke when it was added, not shown.
    EXPECT_FALSE(m_Group->get_blocksRaycasts()) << "a panel not shown from its start";
    m_Panel->shown = true;
    m_Panel->Awake();
    EXPECT_TRUE(m_Group->get_blocksRaycasts()) << "a panel its scene shows from its start";
    const struct
    {
        bool fading, shown;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    // The cases alternate between hidden and shown, starting from a shown panel, so each call has
    // to flip the flag. No frame runs in between, so a fading call must flip it too, ahead of its
    // fade.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "fading " << c.fading << ", shown " << c.shown);
        if (c.fading)
            m_Panel->ShowActivate(c.shown);
        else
            m_Panel->SetShown(c.shown);
        EXPECT_EQ(m_Group->get_blocksRaycasts(), c.shown);
    }
}
}
