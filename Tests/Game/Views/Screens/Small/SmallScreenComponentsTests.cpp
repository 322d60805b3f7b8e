// The small pieces screens share: the windowed average, the random text pick, the overlap
// indicator and the text notice screen.

#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/Small/RandomTextPicker.h"
#include "Game/Model/Screens/Small/RollingAverage.h"
#include "Game/Views/Screens/Small/OverlapToggle.h"
#include "Game/Views/Screens/Small/TextNoticeScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "WidgetKit/Text/UILabel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace small_screen_components_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

corvane::String* SmallText(const char* text)
{
    return corvane::String::New(text);
}

// The running value comes from float divisions and sums, so each component is compared within 1e-5
// and not for equality.
void ExpectVectorNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class RollingAverageTest : public kestrum::test::GameFixture
{
};

TEST_F(RollingAverageTest, EachAddAnswersTheRunningValueOfItsWindow)
{
    const Vector3 a(2.0f, 4.0f, -6.0f), b(10.0f, 0.0f, 2.0f), c(-4.0f, 8.0f, 1.0f), d(1.0f, 1.0f, 1.0f);
    // Each row lists the value expected after each successive Add, so its length also sets how
    // many samples are fed. For window 2 the x components run 2, then 2 + 5 = 7, then 7 - 1 - 2 =
    // 4, then 4 - 5 + 0.5 = -0.5: once the window is full, half of the oldest sample leaves as
    // half of the new one enters.
    const struct
    {
        const char* name;
        int32_t window;
        std::vector<Vector3> results;
    } cases[] = {
        {"window 1 answers each sample", 1, {a, b, c, d}},
        {"window 0 keeps one sample", 0, {a, b, c, d}},
        {"a negative window keeps one sample", -3, {a, b, c, d}},
        // While the window fills, a sample weighs one over the count on top of the earlier ones.
        {"window 2",
         2,
         {a, a + b / 2.0f, a + b / 2.0f - a / 2.0f + c / 2.0f,
          a + b / 2.0f - a / 2.0f + c / 2.0f - b / 2.0f + d / 2.0f}},
    };
    const Vector3 samples[] = {a, b, c, d};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        RollingAverage* rolling = RollingAverage::New(row.window);
        EXPECT_FALSE(rolling->HasSamples());
        for (size_t i = 0; i < row.results.size(); ++i)
        {
            SCOPED_TRACE(i);
            ExpectVectorNear(rolling->Add(samples[i]), row.results[i]);
            ExpectVectorNear(rolling->Average(), row.results[i]);
        }
        EXPECT_TRUE(rolling->HasSamples());
        // Four samples go in for each row, so a list that kept its oldest ones would hold 4 here.
        // Windows of 0 and -3 are held to one sample.
        EXPECT_EQ(rolling->samples->get_Count(), row.window > 0 ? row.window : 1) << "never more than the window";
    }
}

TEST_F(RollingAverageTest, AFullWindowOfEqualSamplesHoldsTheirMeanAndClearStartsAfresh)
{
    RollingAverage* rolling = RollingAverage::New(3);
    for (int i = 0; i < 3; ++i)
        rolling->Add(Vector3(3.0f, 3.0f, 3.0f));
    // While it fills: 3, then 3 + 3/2, then 3 + 3/2 + 3/3.
    ExpectVectorNear(rolling->Average(), Vector3(5.5f, 5.5f, 5.5f));
    // Clear has to drop the running value as well as the samples. If the 5.5 stayed behind,
    // Average would not be zero and the next sample would not come back unchanged.
    rolling->Clear();
    EXPECT_FALSE(rolling->HasSamples());
    ExpectVectorNear(rolling->Average(), Vector3(0.0f, 0.0f, 0.0f));
    ExpectVectorNear(rolling->Add(Vector3(1.0f, 2.0f, 3.0f)), Vector3(1.0f, 2.0f, 3.0f));
}

class RandomTextPickerTest : public kestrum::test::GameFixture
{
};

TEST_F(RandomTextPickerTest, AnEmptyOrMissingListGivesTheEmptyTextAndOthersGiveEachOfTheirTexts)
{
    // Pick's answer is dereferenced straight away, so the null list and the list of length 0 must
    // both give a string object and not null.
    EXPECT_EQ(RandomTextPicker::New(nullptr)->Pick()->ToUtf8(), "");
    EXPECT_EQ(RandomTextPicker::New(corvane::Array<corvane::String*>::New(0))->Pick()->ToUtf8(), "");

    auto* options = corvane::Array<corvane::String*>::New(3);
    (*options)[0] = SmallText("one");
    (*options)[1] = SmallText("two");
    (*options)[2] = SmallText("three");
    RandomTextPicker* picker = RandomTextPicker::New(options);
    KestrumEngine::Random::set_seed(7);
    std::set<std::string> seen;
    // The set keeps each text once, so equality proves both that all three turn up and that
    // nothing else does. With equally likely texts, the chance that 200 draws miss one is at most
    // 3 x (2/3)^200.
    for (int i = 0; i < 200; ++i)
        seen.insert(picker->Pick()->ToUtf8());
    EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
}

class OverlapToggleTest : public kestrum::test::GameFixture
{
protected:
    KestrumEngine::RectTransform* Box(const char* name, Vector2 position, Vector2 size)
    {
        GameObject* host = GameObject::New(SmallText(name));
        auto* rect = host->AddComponent<KestrumEngine::RectTransform>();
        rect->set_sizeDelta(size);
        rect->set_anchoredPosition(position);
        return rect;
    }
};

TEST_F(OverlapToggleTest, TheIndicatorShowsExactlyWhileTheRectanglesOverlap)
{
    GameObject* indicator = GameObject::New(SmallText("Indicator"));
    KestrumEngine::RectTransform* own = Box("Own", Vector2(0.0f, 0.0f), Vector2(100.0f, 100.0f));
    auto* toggle = own->get_gameObject()->AddComponent<OverlapToggle>();
    toggle->indicator = indicator;
    EXPECT_EQ(toggle->ownRect, own) << "taken when it wakes";

    indicator->SetActive(false);
    toggle->OnEnable();
    EXPECT_FALSE(indicator->get_activeSelf()) << "without another rectangle nothing changes";

    // The expected values fit boxes centred on their position. The own box reaches x = 50; a box
    // 50 wide at x = 70 starts at 45 and overlaps, one at 76 starts at 51 and does not. At y = 160
    // the box starts at 135, well above the own top of 50.
    const struct
    {
        const char* name;
        Vector2 position;
        bool shown;
    } cases[] = {{"inside", {20.0f, 20.0f}, true},
                 {"across the right edge", {70.0f, 0.0f}, true},
                 {"just beside it", {76.0f, 0.0f}, false},
                 {"above it", {0.0f, 160.0f}, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // SetOther compares at once, with no frame or OnEnable in between. The last row leaves the
        // indicator off, and the check after the loop starts from that.
        toggle->SetOther(Box(row.name, row.position, Vector2(50.0f, 50.0f)));
        EXPECT_EQ(indicator->get_activeSelf(), row.shown);
    }
    // Moving the other rectangle shows only once the toggle is enabled again.
    toggle->other->set_anchoredPosition(Vector2(0.0f, 0.0f));
    EXPECT_FALSE(indicator->get_activeSelf());
    toggle->OnEnable();
    EXPECT_TRUE(indicator->get_activeSelf());
}

class TextNoticeScreenTest : public kestrum::test::ScreenFixture
{
protected:
    // Builds the screen by hand. Open has to come first: the frame run here lets the screen start
    // and take the arguments already waiting for it. The label gets a text of its own before that
    // frame, so a screen that never wrote to it would be noticed. The label's object is a child of
    // the host and goes with it at teardown.
    TextNoticeScreen* Arrive()
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(SmallText("Text Notice")));
        auto* screen = host->AddComponent<TextNoticeScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        GameObject* labelHost = GameObject::New(SmallText("Label"));
        labelHost->get_transform()->SetParent(host->get_transform(), false);
        screen->label = labelHost->AddComponent<UILabel>();
        screen->label->set_text(SmallText("as the scene has it"));
        Frame();
        return screen;
    }
};

TEST_F(TextNoticeScreenTest, EachOpeningShowsItsTextAndForeignArgumentsLeaveTheLabel)
{
    TextNoticeScreen::Open(TextNoticeArgs::New(SmallText("first")));
    TextNoticeScreen* screen = Arrive();
    EXPECT_EQ(ScreenLoader::GetScreen(TextNoticeScreen::get_StaticSceneName()), screen);
    EXPECT_EQ(screen->label->get_text()->ToUtf8(), "first");
    ASSERT_NE(screen->arguments, nullptr);

    // The screen is already there, so this Open has to reach it directly: no frame is run before
    // the label is read.
    TextNoticeScreen::Open(TextNoticeArgs::New(SmallText("second")));
    EXPECT_EQ(screen->label->get_text()->ToUtf8(), "second") << "opening again replaces the text";

    // Arguments of another class clear the stored ones but do not touch the label, so the text of
    // the opening before stays.
    TextNoticeScreen::Open(kestrum::test::TaggedArgs::New("foreign"));
    EXPECT_EQ(screen->arguments, nullptr);
    EXPECT_EQ(screen->label->get_text()->ToUtf8(), "second");
    // GetScreen looks a screen up by its scene name, so the two notice screens must not share one.
    EXPECT_NE(ProgressNoticeScreen::get_StaticSceneName()->ToUtf8(), TextNoticeScreen::get_StaticSceneName()->ToUtf8());
}
}
