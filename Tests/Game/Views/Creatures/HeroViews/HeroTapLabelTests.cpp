/*
 * Checks where a tap label appears, how it fades and when it stops reacting to taps. The tests
 * place views and a label through the shared hero fixture, then either call ShowAt directly or
 * raise the static tapped event of the views. The fixture's loop then moves time on in fixed
 * frames, so every expected alpha can be worked out from the number of frames since the last tap.
 * Calls to Update by hand cover the time after the label has hidden itself.
 */
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroTapLabel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace hero_tap_label_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Frames of the fixture's loop are 0.25 s; the label fades linearly from 1 to 0 over its 4 s.
class HeroTapLabelTest : public hero_view_tests::HeroViewFixture
{
protected:
    HeroTapLabel* NewLabel()
    {
        GameObject* host = Track(GameObject::New(corvane::String::New("Tap Label")));
        // Depth 7 differs from the depth of every view placed here, so the checks can tell that
        // only x and y are taken from the view.
        host->get_transform()->set_position(Vector3(0.0f, 0.0f, 7.0f));
        auto* label = host->AddComponent<HeroTapLabel>();
        label->fadeGroup = host->AddComponent<KestrumEngine::CanvasGroup>();
        // The curve runs over 0 to 1, the elapsed share of the duration, not over seconds.
        label->fadeCurve = KestrumEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        GameObject* text = Track(GameObject::New(corvane::String::New("Text")));
        text->get_transform()->SetParent(host->get_transform(), false);
        label->label = text->AddComponent<::Text>();
        // Some text to begin with, so that ShowAt can be seen to clear it.
        label->label->set_text(corvane::String::New("+1"));
        return label;
    }
    float Alpha(HeroTapLabel* label) { return label->fadeGroup->get_alpha(); }
};

TEST_F(HeroTapLabelTest, ShownOverAViewItFadesAlongItsCurveAndGoesAfterItsDuration)
{
    BattleHeroView* view = NewPosition();
    view->get_transform()->set_position(Vector3(2.0f, -3.0f, 1.0f));
    HeroTapLabel* label = NewLabel();
    m_Loop->RunFrame();
    EXPECT_FALSE(label->get_gameObject()->get_activeSelf()) << "it waits hidden for a tap";
    EXPECT_EQ(label->label->get_text()->ToUtf8(), "+1");

    label->ShowAt(view);
    const Vector3 at = label->get_transform()->get_position();
    EXPECT_EQ(at.x, 2.0f);
    EXPECT_EQ(at.y, -3.0f);
    EXPECT_EQ(at.z, 7.0f) << "its own depth";
    // Four frames are 1 s, a quarter of the 4 s, so the alpha is 1 - 0.25 = 0.75.
    for (int frame = 0; frame < 4; ++frame)
        m_Loop->RunFrame();
    EXPECT_EQ(label->label->get_text()->ToUtf8(), "") << "started without text";
    EXPECT_NEAR(Alpha(label), 0.75f, 1e-4f);
    EXPECT_FALSE(label->label->get_gameObject()->get_activeSelf()) << "the text stays hidden";

    label->ShowAt(view);
    m_Loop->RunFrame();
    // Gives 0.9375. Had the fade gone on from before, five frames would give 0.6875.
    EXPECT_NEAR(Alpha(label), 1.0f - 0.25f / 4.0f, 1e-4f) << "shown again, the fade starts over";

    // With the frame above this makes 16 frames, exactly the 4 s of the fade.
    for (int frame = 0; frame < 15; ++frame)
        m_Loop->RunFrame();
    EXPECT_FALSE(label->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(Alpha(label), 0.0f, 1e-4f);
    label->Update(); // past its duration now, not only at it
    const float elapsed = label->elapsed;
    // A marker value: an update that still wrote the fade would replace it.
    label->fadeGroup->set_alpha(0.5f);
    label->Update();
    EXPECT_EQ(label->elapsed, elapsed) << "past its duration an update changes nothing";
    EXPECT_EQ(Alpha(label), 0.5f);
}

TEST_F(HeroTapLabelTest, ADestroyedViewMovesNothing)
{
    BattleHeroView* view = NewPosition();
    HeroTapLabel* label = NewLabel();
    label->get_gameObject()->SetActive(false);
    // The test keeps its pointer, so ShowAt receives a view whose object is already destroyed.
    KestrumEngine::Object::DestroyImmediate(view->get_gameObject());
    label->ShowAt(view);
    EXPECT_FALSE(label->get_gameObject()->get_activeSelf());
    EXPECT_EQ(label->get_transform()->get_position().z, 7.0f);
}

// Every view's tap shows the label over that view; a label that is gone leaves the views' event as
// it found it.
TEST_F(HeroTapLabelTest, ItFollowsTheTapsOfEveryViewUntilItIsDestroyed)
{
    BattleHeroView* first = NewPosition();
    first->get_transform()->set_position(Vector3(-2.0f, -2.0f, 0.0f));
    BattleHeroView* second = NewPosition();
    second->get_transform()->set_position(Vector3(4.0f, -2.5f, 0.0f));
    // Taken before the label exists, so the last check can compare the event with its state
    // without any subscription by the label.
    BattleHeroViewEvent* const before = BattleHeroView::tapped;
    HeroTapLabel* label = NewLabel();
    // The view created last is tapped first, so the label cannot pass by staying with one view.
    // The second tap finds it still fading and must both move it and restart the fade.
    const struct
    {
        BattleHeroView* view;
        float x, y;
    } taps[] = {{second, 4.0f, -2.5f}, {first, -2.0f, -2.0f}};
    for (const auto& tap : taps)
    {
        BattleHeroView::tapped->Invoke(tap.view);
        EXPECT_TRUE(label->get_gameObject()->get_activeSelf());
        const Vector3 at = label->get_transform()->get_position();
        EXPECT_EQ(at.x, tap.x);
        EXPECT_EQ(at.y, tap.y);
        EXPECT_EQ(at.z, 7.0f);
        m_Loop->RunFrame();
        EXPECT_NEAR(Alpha(label), 1.0f - 0.25f / 4.0f, 1e-4f) << "each tap fades it from the start";
    }
    KestrumEngine::Object::DestroyImmediate(label->get_gameObject());
    EXPECT_EQ(BattleHeroView::tapped, before);
}
}
