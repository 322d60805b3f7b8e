/*
 * Checks the on-screen log and status texts, whose single display hangs on static members. The
 * first Log call builds the display, later calls add lines to it, and each text is cleared a fixed
 * time after its latest change. The tests drive real time forward with a fake player loop and read
 * the text objects directly. As the display is static, the fixture destroys it and resets its
 * flags after each test.
 */
#include "Game/Views/Presentation/OnScreenMessages.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Text/GUIText.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace on_screen_messages_tests
{
corvane::String* Line(const char* text)
{
    return corvane::String::New(text);
}

// A text object without a string counts as empty, so a cleared text passes whichever of the two it
// holds.
std::string Shown(KestrumEngine::GUIText* text)
{
    corvane::String* shown = text->get_text();
    return shown != nullptr ? shown->ToUtf8() : std::string();
}

// Frames of half a second, so that the clearing times fall on frames.
class OnScreenMessagesTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The old loop is destroyed before the new one is built. Assigning straight away would
        // construct the second while the first was still alive.
        m_Loop.reset();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.5f);
        m_Loop->RunFrames(1);
    }
    void TearDown() override
    {
        // The holder is reached through the instance, so it is destroyed before the pointer is
        // cleared. A test may have left no living display, hence the check.
        if (KestrumEngine::Object::op_Implicit(OnScreenMessages::instance))
            KestrumEngine::Object::DestroyImmediate(OnScreenMessages::instance->holder);
        OnScreenMessages::instance = nullptr;
        OnScreenMessages::initialised = false;
        GameFixture::TearDown();
    }
    static float Now() { return KestrumEngine::Time::get_realtimeSinceStartup(); }
    // Runs frames until the real time has advanced by the seconds.
    void RunFor(float seconds)
    {
        // The small tolerance keeps a rounding error in the float sum from costing another frame
        // of half a second. RunFor(1.0f) is two frames.
        const float until = Now() + seconds;
        while (Now() < until - 1e-4f)
            m_Loop->RunFrame();
    }
};

TEST_F(OnScreenMessagesTest, TheFirstLogMakesTheDisplayAtTheLowerRightTenPixelsFromTheEdge)
{
    kestrum::test::FakeNatives fakes;
    // With a fixed width of 1000, ten pixels are 0.01 of the screen, which puts x at 1 - 0.01 =
    // 0.99.
    fakes.Add<int32_t()>("KestrumEngine.Screen::get_width", [] { return 1000; });
    EXPECT_EQ(OnScreenMessages::instance, nullptr);
    OnScreenMessages::Log(Line("first"));
    OnScreenMessages* display = OnScreenMessages::instance;
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->holder->get_name()->ToUtf8(), OnScreenMessages::kHolderName);
    ASSERT_NE(display->logText, nullptr);
    KestrumEngine::Transform* at = display->logText->get_transform();
    EXPECT_EQ(at->get_parent(), display->holder->get_transform());
    const KestrumEngine::Vector3 position = at->get_position();
    EXPECT_FLOAT_EQ(position.x, 0.99f);
    EXPECT_FLOAT_EQ(position.y, 0.0f);
    EXPECT_FLOAT_EQ(position.z, 1.0f);
    EXPECT_EQ(Shown(display->logText), "first\n");

    OnScreenMessages::Log(Line("second"));
    EXPECT_EQ(OnScreenMessages::instance, display) << "one display";
    EXPECT_EQ(Shown(display->logText), "first\nsecond\n");
}

TEST_F(OnScreenMessagesTest, LinesStayTogetherUntilThreeSecondsAfterTheLastAndVanishTogether)
{
    // The lines are written at 0, 1.0 and 2.5 s. Each new line pushes the clearing back, so it
    // falls at 2.5 + 3 = 5.5 s, and at 5.0 s even the first line is still there.
    OnScreenMessages::Log(Line("a"));
    KestrumEngine::GUIText* log = OnScreenMessages::instance->logText;
    RunFor(1.0f);
    OnScreenMessages::Log(Line("b"));
    RunFor(1.5f);
    OnScreenMessages::Log(Line("c"));
    RunFor(2.5f); // 5.0 s after the first line
    EXPECT_EQ(Shown(log), "a\nb\nc\n");
    RunFor(0.5f); // 5.5 s
    EXPECT_EQ(Shown(log), "");
    EXPECT_FALSE(OnScreenMessages::instance->logClearing);

    // A new line after the clearing starts a new round.
    OnScreenMessages::Log(Line("d"));
    EXPECT_EQ(Shown(log), "d\n");
    RunFor(3.0f);
    EXPECT_EQ(Shown(log), "");
}

TEST_F(OnScreenMessagesTest, AStatusSetTwiceStaysUntilTwoSecondsAfterTheSecondAndNeedsItsTextObject)
{
    // Unlike Log, SetStatus does not create the display.
    OnScreenMessages::SetStatus(Line("no display yet")); // nothing, and no error
    EXPECT_EQ(OnScreenMessages::instance, nullptr);
    OnScreenMessages::Log(Line("x"));
    OnScreenMessages::SetStatus(Line("no status text")); // the display has none: nothing
    EXPECT_FALSE(OnScreenMessages::instance->statusClearing);

    auto* statusBody = KestrumEngine::GameObject::New(Line("Status"));
    statusBody->get_transform()->SetParent(OnScreenMessages::instance->holder->get_transform());
    auto* status = statusBody->AddComponent<KestrumEngine::GUIText>();
    OnScreenMessages::instance->statusText = status;
    // A status replaces the former one instead of adding a line. "loading" is set at 0 s and
    // "saving" at 1.0 s, so the text must survive the check at 2.5 s and be gone at 3.0 s.
    OnScreenMessages::SetStatus(Line("loading"));
    RunFor(1.0f);
    OnScreenMessages::SetStatus(Line("saving"));
    EXPECT_EQ(Shown(status), "saving");
    RunFor(1.5f);
    EXPECT_EQ(Shown(status), "saving");
    RunFor(0.5f);
    EXPECT_EQ(Shown(status), "");
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(OnScreenMessagesTest, AfterTheDisplayIsDestroyedTheNextLogMakesANewOne)
{
    OnScreenMessages::Log(Line("one"));
    KestrumEngine::GameObject* first = OnScreenMessages::instance->holder;
    KestrumEngine::Object::DestroyImmediate(first);
    // Destroying the holder resets the flag by itself, and that lets the next Log build a display
    // again. The new one starts with "two" alone.
    EXPECT_FALSE(OnScreenMessages::initialised);
    OnScreenMessages::Log(Line("two"));
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(OnScreenMessages::instance));
    EXPECT_NE(OnScreenMessages::instance->holder, first);
    EXPECT_EQ(Shown(OnScreenMessages::instance->logText), "two\n");
}
}
