/*
 * Checks how a graphic follows the stage tint: at once when the follower is enabled, and by a fade
 * when the tint changes while it is enabled. ApplyTint stores the colour in the static scene
 * colour and then raises the change event, so an enabled follower hears it and a disabled one
 * finds the stored colour later. Frames of 0.1 s against a fade of 0.5 s let the tests look at a
 * fade part of the way through.
 */
#include "Game/Views/Screens/TintFollower.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

namespace tint_follower_tests
{
using KestrumEngine::Color;
using KestrumEngine::GameObject;

// A follower of two images, frames of a tenth of a second and a white stage tint to begin with.
class TintFollowerTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_FrameTimes.Add<float()>("KestrumEngine.Time::get_deltaTime", [] { return 0.1f; });
        TapInput::set_SceneColor(Color(1, 1, 1, 1));
        m_Host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Tinted")));
        // The host stays inactive while it is put together, so the follower is not enabled before
        // it has its graphic.
        m_Host->SetActive(false);
        m_Follower = m_Host->AddComponent<TintFollower>();
        m_Image = m_Host->AddComponent<KestrumEngine::UI::Image>();
        m_Follower->firstGraphic = m_Image;
    }
    void TearDown() override
    {
        TapInput::set_SceneColor(Color(1, 1, 1, 1));
        ScreenFixture::TearDown();
    }
    // The stage applies its tint.
    static void ApplyTint(Color colour)
    {
        TapInput::set_SceneColor(colour);
        // The event is null while nobody listens, as when the only follower is disabled.
        if (TapInput::ColorChanged != nullptr)
            TapInput::ColorChanged->Invoke(colour);
    }

    kestrum::test::FakeNatives m_FrameTimes;
    GameObject* m_Host = nullptr;
    TintFollower* m_Follower = nullptr;
    KestrumEngine::UI::Image* m_Image = nullptr;
};

TEST_F(TintFollowerTest, AChangeWhileDisabledIsMissedAndTheNextEnableTakesTheTintAtOnce)
{
    ApplyTint(Color(1, 0, 0, 1));
    EXPECT_EQ(m_Image->get_color(), Color(1, 1, 1, 1));
    // No frame runs between enabling and the check, so the red must come from the enable itself
    // and not from a fade.
    m_Host->SetActive(true);
    EXPECT_EQ(m_Image->get_color(), Color(1, 0, 0, 1));
    EXPECT_EQ(m_Follower->fadeSeconds, 0.5f);
}

TEST_F(TintFollowerTest, AFadeStartsFromTheCurrentColourAndTheLastToFinishLeavesItsTarget)
{
    m_Host->SetActive(true);
    ApplyTint(Color(0, 0, 0, 1));
    EXPECT_EQ(m_Image->get_color(), Color(1, 1, 1, 1)) << "the fade starts from the current colour";
    // Two frames are about 0.2 s of the 0.5 s fade, so the red channel lies strictly between 1 and
    // 0.
    Frame();
    Frame();
    const Color halfway = m_Image->get_color();
    EXPECT_GT(halfway.r, 0.0f);
    EXPECT_LT(halfway.r, 1.0f);

    // The second fade starts while the first still runs. Four more frames bring the first to about
    // 0.6 s, past its end, and the second to only about 0.4 s, so the image shows neither target.
    ApplyTint(Color(0, 0, 1, 1));
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NE(m_Image->get_color(), Color(0, 0, 0, 1)) << "the first fade ended; the second runs on";
    EXPECT_NE(m_Image->get_color(), Color(0, 0, 1, 1));
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(m_Image->get_color(), Color(0, 0, 1, 1)) << "the fade that finished last leaves its target";

    m_Follower->firstGraphic = nullptr;
    m_Follower->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(m_Follower->current, Color(0, 1, 0, 1)) << "without graphics only the stored colour changes";
}
}
