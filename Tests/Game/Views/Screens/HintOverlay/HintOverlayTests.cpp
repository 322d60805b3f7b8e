/*
 * Requests hints through HintPointer and checks what the overlay shows, both when its scene is
 * still loading and when it is already there. Before the overlay exists, a request waits in
 * HintPointer::pending and the scene is loaded once; at its start the overlay takes the latest
 * request. Afterwards Show and Hide act on the loaded overlay at once, without a frame in between.
 * Arrive plays the part of the finished scene load, so a test chooses the moment by where it calls
 * it.
 */
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Views/Screens/HintOverlay/HintOverlay.h"
#include "Game/Views/Screens/HintOverlay/HoleMask.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

namespace hint_overlay_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The overlay's scene as it arrives: a root with the mask, two frames and two text panels.
class HintOverlayTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // These statics outlive a test. Each one must begin with no load under way, no overlay and
        // no waiting request, since together they decide whether Show loads the scene or draws at
        // once.
        HintOverlay::loading = false;
        HintOverlay::instance = nullptr;
        HintPointer::pending = nullptr;
    }
    void TearDown() override
    {
        HintOverlay::loading = false;
        HintOverlay::instance = nullptr;
        HintPointer::pending = nullptr;
        ScreenFixture::TearDown();
    }
    // Targets are separate roots outside the overlay, so a frame can match them by world position
    // and not by a shared parent.
    RectTransform* Target(const char* name, Vector3 position, Vector2 size)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str(name)));
        auto* rect = host->AddComponent<RectTransform>();
        rect->set_sizeDelta(size);
        rect->set_position(position);
        return rect;
    }
    // All fields are filled before the Frame call, because the overlay starts in that frame and
    // then reads root, mask, frames and labels to show a waiting request.
    HintOverlay* Arrive()
    {
        GameObject* scene = DestroyedAtTearDown(GameObject::New(Str("Hint Overlay")));
        auto* overlay = scene->AddComponent<HintOverlay>();
        overlay->root = GameObject::New(Str("Root"));
        overlay->root->get_transform()->SetParent(scene->get_transform(), false);
        overlay->mask = overlay->root->AddComponent<HoleMask>();
        overlay->frames = HintOverlay::Frames::New();
        // Two frames to begin with, so a hint with three targets has to clone one.
        for (const char* name : {"Frame 0", "Frame 1"})
        {
            GameObject* frame = GameObject::New(Str(name));
            frame->get_transform()->SetParent(overlay->root->get_transform(), false);
            overlay->frames->Add(frame->AddComponent<RectTransform>());
        }
        // Loops over the addresses of the two fields, so that the assignment below writes into the
        // overlay itself.
        for (::Text** label : {&overlay->firstLabel, &overlay->secondLabel})
        {
            GameObject* panel = GameObject::New(Str("Panel"));
            panel->get_transform()->SetParent(overlay->root->get_transform(), false);
            *label = panel->AddComponent<::Text>();
        }
        // Panel and label are the same component here, so hiding a panel switches off the object
        // that holds its label.
        overlay->firstPanel = overlay->firstLabel;
        overlay->secondPanel = overlay->secondLabel;
        Frame();
        return overlay;
    }
    // Reads the object's own flag, not that of its parents: a panel may count as active under a
    // hidden root, so tests check the root separately.
    static bool Active(KestrumEngine::Component* component) { return component->get_gameObject()->get_activeSelf(); }
};

TEST_F(HintOverlayTest, RequestsWhileLoadingLoadTheSceneOnceAndTheLastIsShownAtStart)
{
    RectTransform* first = Target("First", Vector3(100, 100, 0), Vector2(40, 20));
    RectTransform* second = Target("Second", Vector3(300, 200, 0), Vector2(50, 50));
    HintPointer::Show(first, false, Str("first"), 0.0f);
    // The later request replaces the waiting one. Its true asks for the second panel, and 10 is
    // the margin.
    HintPointer::Show(second, false, false, Str("second"), nullptr, true, 10.0f);
    EXPECT_EQ(m_SceneLoads.LoadsOf(HintOverlay::kSceneName), 1) << "one load for both requests";

    HintOverlay* overlay = Arrive();
    ASSERT_TRUE(HintOverlay::IsLoaded());
    EXPECT_FALSE(HintOverlay::loading);
    EXPECT_EQ(HintPointer::get_Pending(), nullptr) << "the overlay took the request";
    EXPECT_TRUE(overlay->root->get_activeSelf());
    RectTransform* frame = overlay->frames->get_Item(0);
    // The margin is added once to each side length: 50 + 10 = 60, with the centre still on the
    // target.
    EXPECT_EQ(frame->get_sizeDelta(), Vector2(60, 60)) << "the margin widens the frame";
    EXPECT_FLOAT_EQ(frame->get_position().x, 300.0f);
    EXPECT_FLOAT_EQ(frame->get_position().y, 200.0f);
    // One target needs one frame, so the spare must be switched off, not left where the scene put
    // it.
    EXPECT_FALSE(overlay->frames->get_Item(1)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Active(overlay->firstPanel));
    EXPECT_TRUE(Active(overlay->secondPanel)) << "the text position picks the second panel";
    EXPECT_EQ(overlay->secondLabel->get_text()->ToUtf8(), "second");
    ASSERT_EQ(overlay->mask->get_Holes()->get_Count(), 1);
    // The hole in the mask has the size of the widened frame, 60, and not that of the bare target,
    // 50.
    EXPECT_FLOAT_EQ(overlay->mask->get_Holes()->get_Item(0).get_width(), 60.0f);
}

TEST_F(HintOverlayTest, ThreeTargetsCloneAThirdFrameAndAnEmptyTextShowsNoPanel)
{
    HintOverlay* overlay = Arrive();
    EXPECT_FALSE(overlay->root->get_activeSelf()) << "no request, nothing shown";
    // Two extras and the main target make three, one more than the frames that the scene brings.
    auto* extras = corvane::Array<HintExtraTarget*>::New(2);
    const float widths[] = {30, 70};
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* extra = static_cast<HintExtraTarget*>(corvane::NewObject(corvane::ClassOf<HintExtraTarget>()));
        extra->target = Target("Extra", Vector3(50.0f * i, 0, 0), Vector2(widths[i], 10));
        // Just the second extra is square: its 70x10 becomes 70x70, while the first keeps its
        // 30x10.
        extra->square = i == 1;
        (*extras)[i] = extra;
    }
    // The overlay is already loaded, so the result can be checked right after Show, without a
    // Frame.
    HintPointer::Show(Target("Main", Vector3(0, 0, 0), Vector2(20, 20)), false, false, corvane::String::Empty(), extras,
                      false, 0.0f);
    ASSERT_EQ(overlay->frames->get_Count(), 3) << "a third frame was cloned";
    // The clone needs the same parent as the other frames, or it would not be hidden with the
    // root.
    EXPECT_EQ(overlay->frames->get_Item(2)->get_parent(), overlay->frames->get_Item(1)->get_parent());
    EXPECT_EQ(overlay->frames->get_Item(2)->get_sizeDelta(), Vector2(70, 70)) << "square: the larger side";
    EXPECT_EQ(overlay->frames->get_Item(1)->get_sizeDelta(), Vector2(30, 10));
    EXPECT_EQ(overlay->mask->get_Holes()->get_Count(), 3);
    EXPECT_FALSE(Active(overlay->firstPanel));
    EXPECT_FALSE(Active(overlay->secondPanel));

    HintPointer::Hide();
    EXPECT_FALSE(overlay->root->get_activeSelf());
}

TEST_F(HintOverlayTest, HideAndClearBeforeTheStartLeavesNothingToShow)
{
    HintPointer::Show(Target("Main", Vector3(0, 0, 0), Vector2(20, 20)), false, Str("text"), 0.0f);
    // Called while no overlay exists yet, so it must drop the waiting request as well; otherwise
    // the scene would arrive late and show a hint that has been called off.
    HintOverlay::HideAndClear();
    HintOverlay* overlay = Arrive();
    EXPECT_FALSE(overlay->root->get_activeSelf());
    EXPECT_EQ(overlay->current, nullptr);
}

// The guides wait for the overlay to exist before they watch for what the hint asks for. A hint
// shown on the overlay that is already there is taken at once, so it waits as no pending request:
// the overlay must still count as existing, also while it hides between two hints.
TEST_F(HintOverlayTest, TheOverlayExistsWhileARequestWaitsAndOnceItIsLoaded)
{
    EXPECT_FALSE(HintPointer::get_Exists()) << "no request, no overlay";
    HintPointer::Show(Target("First", Vector3(0, 0, 0), Vector2(20, 20)), false, Str("first"), 0.0f);
    EXPECT_TRUE(HintPointer::get_Exists()) << "the request waits for the overlay's scene";

    HintOverlay* overlay = Arrive();
    // Nothing was on display to begin with but the first hint, which Arrive had taken over; hiding
    // it empties the screen and keeps the instance.
    HintPointer::Hide();
    EXPECT_TRUE(HintPointer::get_Exists()) << "hidden, the overlay stays loaded";
    HintPointer::Show(Target("Second", Vector3(40, 0, 0), Vector2(20, 20)), false, Str("second"), 0.0f);
    EXPECT_EQ(HintPointer::get_Pending(), nullptr) << "the loaded overlay took the request at once";
    EXPECT_TRUE(HintPointer::get_Exists());
    // The text appears on the label of the overlay that arrived earlier, which shows that the
    // second hint reused it.
    EXPECT_EQ(overlay->firstLabel->get_text()->ToUtf8(), "second");
}
}
