/*
 * Runs value labels under a fake player loop and checks what ends up in their Text component.
 * CountingLabel turns its tick count into text, so the number shown tells how many updates got
 * past a start delay or a blocker. NewLabel installs a loop of the wanted frame rate and builds a
 * label for it; the tests then advance time only by running frames, so seconds turn into frame
 * counts. The last test builds a TapDamageLabel with its own loop and checks its number format and
 * its fade.
 */
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/TapLoop/TapDamageLabel.h"
#include "Game/Views/TapLoop/ValueLabel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace value_label_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Shows how many frames it has ticked.
class CountingLabel : public ValueLabel
{
    CORVANE_CLASS(CountingLabel, ValueLabel)

public:
    // The text is built from ticks at the moment of the call, so the number on screen stands still
    // while updates are held back.
    corvane::String* GetText() override { return corvane::String::New(std::to_string(ticks).c_str()); }
    void Tick() override { ++ticks; }
    // Counts the calls without passing them on to ValueLabel, so a test can compare the count
    // before and after an event.
    void Refresh() override { ++refreshes; }

    int32_t ticks = 0;
    int32_t refreshes = 0;
};

class ValueLabelTest : public kestrum::test::ScreenFixture
{
protected:
    // A label at the frame rate, its text starting as "-".
    CountingLabel* NewLabel(float framesPerSecond)
    {
        // Replaces the loop before the label is made. At 60 frames per second a frame lasts about
        // 0.0167 s, at 30 about 0.0333 s; a second call in one test switches the following frames
        // to the new rate.
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(1.0f / framesPerSecond, 1.0f / framesPerSecond);
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Label")));
        auto* label = host->AddComponent<CountingLabel>();
        label->label = host->AddComponent<::Text>();
        // No tick count prints as "-", so finding it later proves that no update has reached the
        // Text.
        label->label->set_text(Str("-"));
        return label;
    }
    // Reads the Text component, not GetText, which would give the current tick count even if the
    // display had not been updated.
    static std::string TextOf(ValueLabel* label) { return label->label->get_text()->ToUtf8(); }
};

TEST_F(ValueLabelTest, AStartDelayKeepsTheTextForTheFramesItCoversAndUpdatesFromTheFrameAfter)
{
    // 0.5 s covers 30 frames at 60 fps and 15 at 30 fps; the frame that ends the delay still
    // keeps the old text.
    const struct
    {
        float fps;
        int keptFrames;
    } rates[] = {{60.0f, 30}, {30.0f, 15}};
    for (const auto& rate : rates)
    {
        SCOPED_TRACE(rate.fps);
        CountingLabel* label = NewLabel(rate.fps);
        m_Loop->RunFrame();
        ASSERT_EQ(TextOf(label), "1") << "no delay: updated every frame";
        label->StartDelay(0.5f);
        // A few frames' rounding may end the delay one frame early or late at most.
        int kept = 0;
        // The limit of 100 ends the loop if the delay never does; the checks below then fail
        // instead of the test hanging.
        while (TextOf(label) == "1" && kept < 100)
        {
            m_Loop->RunFrame();
            ++kept;
        }
        // The frame that changes the text is counted too, hence the + 1: at 60 fps 30 kept frames
        // give 31, and 30 to 32 pass.
        EXPECT_NEAR(kept, rate.keptFrames + 1, 1) << "the delay's frames, then the first update";
        EXPECT_FALSE(label->delayActive);
        // The text goes from "1" straight to "2", so frames spent in the delay are not made up
        // afterwards.
        EXPECT_EQ(TextOf(label), "2");
        m_Loop->RunFrame();
        EXPECT_EQ(TextOf(label), "3");
    }
}

TEST_F(ValueLabelTest, BlockersStopUpdatesUntilTheLastIsRemoved)
{
    CountingLabel* label = NewLabel(60.0f);
    EXPECT_TRUE(label->AddBlocker(Str("screen")));
    EXPECT_TRUE(label->AddBlocker(Str("step")));
    EXPECT_FALSE(label->AddBlocker(Str("step"))) << "a key is held once";
    m_Loop->RunFrames(3);
    EXPECT_EQ(label->ticks, 0);
    label->RemoveBlocker(Str("screen"));
    m_Loop->RunFrames(3);
    EXPECT_EQ(label->ticks, 0) << "one blocker is left";
    EXPECT_EQ(TextOf(label), "-");
    // One removal is enough although "step" was added twice, because the second add was refused.
    label->RemoveBlocker(Str("step"));
    m_Loop->RunFrame();
    EXPECT_EQ(TextOf(label), "1");
}

TEST_F(ValueLabelTest, TheDurationOverrideHoldsFromZeroOnAndClearsBackToTheDefault)
{
    CountingLabel* label = NewLabel(60.0f);
    const struct
    {
        float override;
        float duration;
    } cases[] = {{0.0f, 0.0f}, {-0.1f, 1.5f}, {2.25f, 2.25f}, {-1.0f, 1.5f}};
    // Zero is a real override, while any negative value means none and gives the default of 1.5.
    for (const auto& c : cases)
    {
        label->set_DurationOverride(c.override);
        EXPECT_FLOAT_EQ(label->get_Duration(), c.duration) << c.override;
    }
    // The last case left no override in place, so one is set here for the clear to remove.
    label->set_DurationOverride(0.0f);
    label->ClearDurationOverride();
    EXPECT_FLOAT_EQ(label->get_Duration(), 1.5f);
}

TEST_F(ValueLabelTest, FinishHidesThePanelAfterTheDelayOnlyOnAnActiveObject)
{
    // At 10 fps a frame is 0.1 s, so the 5 frames checked below are 0.5 s and the 15 reached in
    // total are 1.5 s; the hide must fall between them.
    CountingLabel* label = NewLabel(10.0f);
    GameObject* panelHost = DestroyedAtTearDown(GameObject::New(Str("Panel")));
    label->panel = panelHost->AddComponent<PanelVisibility>();
    label->usesPanel = true;
    label->Show();
    m_Loop->RunFrames(20);
    ASSERT_TRUE(label->panel->get_IsShown());

    label->get_gameObject()->SetActive(false);
    label->Finish();
    EXPECT_TRUE(label->get_IsFinished());
    label->get_gameObject()->SetActive(true);
    m_Loop->RunFrames(20);
    EXPECT_TRUE(label->panel->get_IsShown()) << "finished while inactive: the panel stays";

    label->Finish();
    m_Loop->RunFrames(5);
    EXPECT_TRUE(label->panel->get_IsShown()) << "within the hide delay";
    m_Loop->RunFrames(10);
    EXPECT_FALSE(label->panel->get_IsShown());

    // Disabling refreshes the display and drops a pending hide.
    label->Show();
    label->Finish();
    // Taken after Show and Finish, so that only the refresh caused by disabling is counted.
    const int32_t refreshes = label->refreshes;
    label->set_enabled(false);
    EXPECT_EQ(label->refreshes, refreshes + 1);
    m_Loop->RunFrames(20);
    EXPECT_TRUE(label->panel->get_IsShown());
}

TEST_F(ValueLabelTest, ADamageLabelShowsItsDamageInUnitsAndFadesOutOverItsDuration)
{
    // Quarter-second frames divide the duration of 1 s into four, so opacity falls by 0.25 a
    // frame: 0.75 after one, 0 after four.
    m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.25f, 0.25f);
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Damage")));
    auto* label = host->AddComponent<TapDamageLabel>();
    label->label = host->AddComponent<::Text>();
    label->duration = 1.0f;
    const struct
    {
        double damage;
        const char* text;
    } cases[] = {{7.0, "7"}, {999.9, "999"}, {1250.0, "1.25K"}, {3.5e6, "3.5M"}};
    // Fractions below a thousand are cut off, not rounded: 999.9 shows as "999", never "1000".
    for (const auto& c : cases)
    {
        label->ShowDamage(c.damage);
        EXPECT_EQ(label->label->get_text()->ToUtf8(), c.text);
    }
    EXPECT_FLOAT_EQ(label->label->get_color().a, 1.0f);
    m_Loop->RunFrame();
    EXPECT_FLOAT_EQ(label->label->get_color().a, 0.75f);
    EXPECT_EQ(label->label->get_text()->ToUtf8(), "3.5M") << "the text stays while it fades";
    m_Loop->RunFrames(3);
    EXPECT_FLOAT_EQ(label->label->get_color().a, 0.0f);
    EXPECT_TRUE(label->get_IsFinished());
    label->ShowDamage(2.0);
    EXPECT_FALSE(label->get_IsFinished()) << "a new hit starts a new display";
    EXPECT_FLOAT_EQ(label->label->get_color().a, 1.0f);
    EXPECT_FLOAT_EQ(TapDamageLabel::OpacityAt(0.5f, 0.0f), 0.0f) << "a display of no length is over";
}
}

CORVANE_DEFINE_CLASS(value_label_tests::CountingLabel, GameAssembly, "Tests", "CountingLabel", corvane::kClassPublic,
                     CORVANE_FIELD(ticks, corvane::kFieldPublic))
