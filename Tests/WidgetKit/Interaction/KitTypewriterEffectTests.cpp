// The typewriter over a label of the synthetic font on the virtual clock: its schedule of steps,
// pauses, swallowed tags, fading, the whole-size mode, and the restart, re-enable and complete
// rules.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/UI/KitTestQuad.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Interaction/KitTypewriterEffect.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitScrollBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_typewriter_tests
{
// Counts the typewriter's finished reports and notes which effect was current in each.
class TypewriterDoneNoter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TypewriterDoneNoter, KestrumEngine::CorvaneBehaviour)
    void Done()
    {
        ++calls;
        currentWasSet = KitTypewriterEffect::current != nullptr;
    }
    static inline int calls = 0;
    static inline bool currentWasSet = false;
};
}

CORVANE_DEFINE_CLASS(kit_typewriter_tests::TypewriterDoneNoter, GameAssembly, "Tests.Kit", "TypewriterDoneNoter",
                     corvane::kClassPublic, CORVANE_METHOD(Done))

namespace kit_typewriter_tests
{
// One frame as the test saw it after the frame ran.
struct TypedFrame
{
    float time;
    std::string text;
    bool typing;
};

class KitTypewriterTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        TypewriterDoneNoter::calls = 0;
        TypewriterDoneNoter::currentWasSet = false;
    }
    void TearDown() override
    {
        KestrumEngine::Time::set_timeScale(1.0f);
        KitTextScene::TearDown();
    }
    // Frames of the given length from now on.
    void UseFrames(float seconds)
    {
        m_Loop.reset();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(seconds, seconds);
    }
    // A label holding the text and a typewriter on it, configured before it is first enabled.
    KitTypewriterEffect* NewTypewriter(const char* text, const std::function<void(KitTypewriterEffect*)>& setup = {})
    {
        m_Label = NewLabel("Typed", text, 2000, 400);
        auto* object = m_Label->get_gameObject();
        object->SetActive(false);
        auto* effect = object->AddComponent<KitTypewriterEffect>();
        auto* noter = object->AddComponent<TypewriterDoneNoter>();
        EventDelegate::Add(effect->whenDone, EventDelegate::New(noter, corvane::String::New("Done")));
        if (setup)
            setup(effect);
        object->SetActive(true);
        return effect;
    }
    std::string LabelText() { return m_Label->get_text()->ToUtf8(); }
    std::vector<TypedFrame> RunTyping(KitTypewriterEffect* effect, int frames)
    {
        std::vector<TypedFrame> seen;
        for (int i = 0; i < frames; ++i)
        {
            m_Loop->RunFrame();
            seen.push_back({UnscaledClock::get_Time(), LabelText(), effect->get_isTyping()});
        }
        return seen;
    }
    // For each text the label showed in turn, the time of the frame it first appeared in, counted
    // from the first frame that showed anything.
    static std::vector<std::pair<std::string, float>> Steps(const std::vector<TypedFrame>& frames)
    {
        std::vector<std::pair<std::string, float>> steps;
        std::string last = "\x01";
        float origin = -1.0f;
        for (const TypedFrame& frame : frames)
        {
            if (frame.text == last)
                continue;
            last = frame.text;
            if (origin < 0.0f)
                origin = frame.time;
            steps.emplace_back(frame.text, frame.time - origin);
        }
        return steps;
    }

    UILabel* m_Label = nullptr;
};

// Frames of 10 ms: a step due at t shows in the first frame at or after t.
TEST_F(KitTypewriterTest, StepsFollowTheRateAndThePausesOfTheirFirstCodeUnit)
{
    UseFrames(0.01f);
    const struct
    {
        const char* text;
        float sentencePause;
        float lineBreakPause;
        std::vector<std::pair<std::string, float>> steps;
    } cases[] = {
        {"Hi.", 0.0f, 0.0f, {{"H", 0.0f}, {"Hi", 0.05f}, {"Hi.", 0.1f}}},
        {"A. B", 0.5f, 0.0f, {{"A", 0.0f}, {"A.", 0.05f}, {"A. ", 0.6f}, {"A. B", 0.65f}}},
        {"A.B", 0.5f, 0.0f, {{"A", 0.0f}, {"A.", 0.05f}, {"A.B", 0.1f}}},
        // Only the last full stop stands before white space.
        {"...!", 0.0f, 0.0f, {{".", 0.0f}, {"..", 0.05f}, {"...", 0.1f}, {"...!", 0.15f}}},
        {"a... b",
         0.5f,
         0.0f,
         {{"a", 0.0f}, {"a.", 0.05f}, {"a..", 0.1f}, {"a...", 0.15f}, {"a... ", 0.7f}, {"a... b", 0.75f}}},
        {"a\nb", 0.0f, 0.3f, {{"a", 0.0f}, {"a\n", 0.05f}, {"a\nb", 0.4f}}},
        // A closing tag in front of the full stop: the step starts at its bracket, so no pause.
        {"[b]x[/b]. y",
         0.5f,
         0.0f,
         {{"[b]x", 0.0f}, {"[b]x[/b].", 0.05f}, {"[b]x[/b]. ", 0.1f}, {"[b]x[/b]. y", 0.15f}}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        TypewriterDoneNoter::calls = 0;
        KitTypewriterEffect* effect = NewTypewriter(row.text, [&](KitTypewriterEffect* typewriter) {
            typewriter->sentencePause = row.sentencePause;
            typewriter->lineBreakPause = row.lineBreakPause;
        });
        const std::vector<TypedFrame> frames = RunTyping(effect, 120);
        const auto steps = Steps(frames);
        ASSERT_EQ(steps.size(), row.steps.size());
        for (size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(steps[i].first, row.steps[i].first);
            EXPECT_GE(steps[i].second, row.steps[i].second - 1e-4f);
            EXPECT_LT(steps[i].second, row.steps[i].second + 0.01f + 1e-4f);
        }
        // It finishes in the frame of its last step.
        size_t doneFrame = 0;
        while (doneFrame < frames.size() && frames[doneFrame].typing)
            ++doneFrame;
        ASSERT_LT(doneFrame, frames.size());
        EXPECT_EQ(frames[doneFrame].text, row.text);
        EXPECT_TRUE(doneFrame == 0 || frames[doneFrame - 1].text != row.text);
        EXPECT_EQ(TypewriterDoneNoter::calls, 1);
        m_Label->get_gameObject()->SetActive(false);
    }
}

TEST_F(KitTypewriterTest, AnEmptyTextFinishesInTheFirstStepAndALowRateIsStoredAsOne)
{
    KitTypewriterEffect* empty = NewTypewriter("");
    m_Loop->RunFrame();
    EXPECT_FALSE(empty->get_isTyping());
    EXPECT_EQ(TypewriterDoneNoter::calls, 1);
    EXPECT_TRUE(TypewriterDoneNoter::currentWasSet);
    EXPECT_EQ(KitTypewriterEffect::current, nullptr);
    m_Label->get_gameObject()->SetActive(false);

    for (int32_t rate : {0, -4})
    {
        SCOPED_TRACE(rate);
        KitTypewriterEffect* slow =
            NewTypewriter("ab", [&](KitTypewriterEffect* effect) { effect->revealRate = rate; });
        m_Loop->RunFrame();
        EXPECT_EQ(slow->revealRate, 1);
        EXPECT_EQ(LabelText(), "a");
        m_Loop->RunFrames(3); // 0.75 s of a one-second step
        EXPECT_EQ(LabelText(), "a");
        m_Loop->RunFrame();
        EXPECT_EQ(LabelText(), "ab");
        m_Label->get_gameObject()->SetActive(false);
    }
}

// Frames of a quarter second at rate 20 catch up five steps a frame.
TEST_F(KitTypewriterTest, ALateFrameRevealsEveryStepThatIsDueAndTagsAreNeverHalfShown)
{
    KitTypewriterEffect* effect = NewTypewriter("[ff0000]abcdefghij[-]");
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), "[ff0000]a") << "the tag comes with the first letter";
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), "[ff0000]abcdef");
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), "[ff0000]abcdefghij") << "the closing tag is swallowed in a step of its own";
    EXPECT_FALSE(effect->get_isTyping());
    EXPECT_EQ(TypewriterDoneNoter::calls, 1);
}

TEST_F(KitTypewriterTest, ItTypesWhileTheGameIsPaused)
{
    KestrumEngine::Time::set_timeScale(0.0f);
    KitTypewriterEffect* effect = NewTypewriter("abc");
    m_Loop->RunFrames(2);
    EXPECT_EQ(LabelText(), "abc");
    EXPECT_FALSE(effect->get_isTyping());
}

TEST_F(KitTypewriterTest, KeepFullSizeHidesTheRestAndTheLabelKeepsItsSize)
{
    KitTypewriterEffect* effect = NewTypewriter("abcdefgh", [](KitTypewriterEffect* typewriter) {
        typewriter->keepFullSize = true;
        typewriter->revealRate = 4;
    });
    const KestrumEngine::Vector2 whole = m_Label->get_textExtent();
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), std::string("a") + KitTypewriterEffect::kHidingMarkup + "bcdefgh");
    EXPECT_EQ(m_Label->get_textExtent().x, whole.x);
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), std::string("ab") + KitTypewriterEffect::kHidingMarkup + "cdefgh");
    EXPECT_EQ(m_Label->get_textExtent().x, whole.x);
    effect->Complete();
    EXPECT_EQ(LabelText(), "abcdefgh");
}

TEST_F(KitTypewriterTest, FadingStepsCarryAnAlphaTagUntilOpaqueAndFinishTheFrameAfter)
{
    UseFrames(0.1f);
    KitTypewriterEffect* effect = NewTypewriter("ab", [](KitTypewriterEffect* typewriter) {
        typewriter->revealRate = 8;
        typewriter->fadeInSeconds = 0.25f;
    });
    std::vector<std::string> texts;
    std::vector<bool> typing;
    for (int i = 0; i < 6; ++i)
    {
        m_Loop->RunFrame();
        texts.push_back(LabelText());
        typing.push_back(effect->get_isTyping());
    }
    // a fades 0.4, 0.8, then opaque; b, due 0.125 s after a, shows in the third frame.
    EXPECT_EQ(texts[0], "[66]a");
    EXPECT_EQ(texts[1], "[CC]a");
    EXPECT_EQ(texts[2], "a[66]b");
    EXPECT_EQ(texts[3], "a[CC]b");
    EXPECT_EQ(texts[4], "ab");
    EXPECT_TRUE(typing[4]) << "the end is reported the frame after the last chunk is opaque";
    EXPECT_FALSE(typing[5]);
    EXPECT_EQ(TypewriterDoneNoter::calls, 1);
}

TEST_F(KitTypewriterTest, RestartCompletesTheOldRunThenTypesItsTextAgainOnAFreshSchedule)
{
    KitTypewriterEffect* effect = NewTypewriter("abcdefghijklmnopqrst");
    m_Loop->RunFrame();
    ASSERT_EQ(LabelText(), "a");
    m_Label->set_text(corvane::String::New("new"));
    effect->Restart();
    EXPECT_EQ(TypewriterDoneNoter::calls, 1) << "the old run reported its end";
    EXPECT_EQ(LabelText(), "a") << "typing starts again from the old whole text";
    EXPECT_TRUE(effect->get_isTyping());
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), "abcdef");
}

TEST_F(KitTypewriterTest, EnablingAgainKeepsTheOldScheduleAndTypesOnlyWhatTheLabelHolds)
{
    KitTypewriterEffect* effect = NewTypewriter("abcdefghijklmnopqrst");
    m_Loop->RunFrame();
    ASSERT_EQ(LabelText(), "a");
    effect->set_enabled(false);
    m_Loop->RunFrames(4);
    EXPECT_EQ(LabelText(), "a") << "a disabled effect does nothing";
    effect->set_enabled(true);
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), "a") << "the label held only the revealed part";
    EXPECT_FALSE(effect->get_isTyping());
    EXPECT_EQ(TypewriterDoneNoter::calls, 1);

    // A long pause: every step counted on from the old schedule has passed.
    m_Label->set_text(corvane::String::New("abcdefghij"));
    effect->set_enabled(false);
    effect->set_enabled(true);
    m_Loop->RunFrame();
    EXPECT_EQ(LabelText(), "abcdefghij");
}

TEST_F(KitTypewriterTest, CompleteBeforeTheFirstStepLeavesTheLabelAndReportsTheEnd)
{
    KitTypewriterEffect* effect = NewTypewriter("abc");
    effect->Complete();
    EXPECT_EQ(LabelText(), "abc");
    EXPECT_FALSE(effect->get_isTyping());
    EXPECT_EQ(TypewriterDoneNoter::calls, 1);
    m_Loop->RunFrames(2);
    EXPECT_EQ(TypewriterDoneNoter::calls, 1) << "nothing is typed after it";
    effect->Complete();
    EXPECT_EQ(TypewriterDoneNoter::calls, 1) << "a second complete does nothing";
}

// Whether the view re-read its vertical bar shows in its panel's place: the bar at 1 puts the
// panel at 150, and a bar quietly set to 0 moves it away only when the view re-reads it.
TEST_F(KitTypewriterTest, TheScrollViewFollowsEachStepWithoutKeepFullSizeAndOnlyRestartAndCompleteWithIt)
{
    using KestrumEngine::Vector3;
    KitPanel* viewPanel = NewPanel("View");
    viewPanel->set_baseClipRegion(KestrumEngine::Vector4(0.0f, 0.0f, 100.0f, 100.0f));
    auto* view = viewPanel->get_gameObject()->AddComponent<KitScrollView>();
    view->axes = KitScrollView::ScrollAxes::Both;
    KestrumEngine::Material* material = NewMaterial("Scrolled");
    kestrum::test::KitTestQuad* content = NewQuad("Content", viewPanel, 0, material);
    content->get_transform()->set_localPosition(Vector3::get_zero());
    content->ApplySize(100, 400);
    kestrum::test::KitTestQuad* fill = NewQuad("Fill", NewPanel("Bars"), 1, material);
    fill->ApplySize(100, 20);
    fill->get_transform()->set_localPosition(Vector3::get_zero());
    auto* bar = fill->get_gameObject()->AddComponent<KitScrollBar>();
    bar->frontWidget = fill;
    bar->direction = KitBarFill::FromTop;
    view->verticalBar = bar;
    m_Loop->RunFrame();
    bar->set_value(1.0f);
    ASSERT_FLOAT_EQ(viewPanel->get_transform()->get_localPosition().y, 150.0f);
    // The bar is put back at 1 (the panel follows it to 150), then its value is set to 0 behind
    // the view's back.
    const auto mark = [&] {
        bar->set_value(1.0f);
        bar->rawValue = 0.0f;
    };
    const auto followed = [&] { return viewPanel->get_transform()->get_localPosition().y != 150.0f; };

    for (bool keepFullSize : {false, true})
    {
        SCOPED_TRACE(keepFullSize);
        KitTypewriterEffect* effect = NewTypewriter("abcdefgh", [&](KitTypewriterEffect* typewriter) {
            typewriter->keepFullSize = keepFullSize;
            typewriter->followScrollView = view;
            typewriter->revealRate = 4; // a step a frame
        });
        mark();
        m_Loop->RunFrame();
        EXPECT_TRUE(followed()) << "the first frame: the restart, or the first step";
        mark();
        m_Loop->RunFrame();
        EXPECT_EQ(followed(), !keepFullSize) << "a later step";
        mark();
        effect->Complete();
        EXPECT_EQ(followed(), keepFullSize) << "complete";
        m_Label->get_gameObject()->SetActive(false);
    }
}
}
