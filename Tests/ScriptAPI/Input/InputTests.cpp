#include "Classes/TouchInput.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kestrum::test;
using KestrumEngine::Input;
using KestrumEngine::KeyCode;
using KestrumEngine::TouchScreenKeyboard;

namespace
{
// "<class>: <message>" of the script exception the call raises, "" when it raises none.
template<class Call>
std::string RaisedText(Call call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        corvane::String* message = thrown.GetException()->get_Message();
        return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
               (message != nullptr ? message->ToUtf8() : "");
    }
    return "";
}

// The script API's Input over a fresh input manager and touch tracker.
class ScriptInputTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        EnsureObjectModelStarted();
        m_Input = std::make_unique<EngineManagerScope<InputManager>>(kInputManagerSlot);
        InitTouchInput();
    }
    void TearDown() override
    {
        ShutdownTouchInput();
        m_Input.reset();
    }

    std::unique_ptr<EngineManagerScope<InputManager>> m_Input;
};

TEST_F(ScriptInputTest, KeyAndButtonArgumentsAreCheckedByTheEngine)
{
    const struct
    {
        const char* what;
        std::function<bool()> call;
        const char* raised;
    } cases[] = {
        {"GetKey(0)", [] { return Input::GetKey(KeyCode::None); }, ""},
        {"GetKey(569)", [] { return Input::GetKey(static_cast<KeyCode>(569)); }, ""},
        {"GetKey(570)", [] { return Input::GetKey(static_cast<KeyCode>(570)); },
         "ArgumentException: Invalid KeyCode enum."},
        {"GetKeyDown(-1)", [] { return Input::GetKeyDown(static_cast<KeyCode>(-1)); },
         "ArgumentException: Invalid KeyCode enum."},
        {"GetKeyUp(570)", [] { return Input::GetKeyUp(static_cast<KeyCode>(570)); },
         "ArgumentException: Invalid KeyCode enum."},
        {"GetMouseButton(6)", [] { return Input::GetMouseButton(6); }, ""},
        {"GetMouseButtonDown(7)", [] { return Input::GetMouseButtonDown(7); },
         "ArgumentException: Invalid mouse button index."},
        {"GetMouseButtonUp(-1)", [] { return Input::GetMouseButtonUp(-1); },
         "ArgumentException: Invalid mouse button index."},
        {"GetTouch(0) without touches", [] { return Input::GetTouch(0).tapCount != 0; },
         "ArgumentException: Index out of bounds."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool answer = true;
        EXPECT_EQ(RaisedText([&] { answer = c.call(); }), c.raised);
        if (*c.raised == '\0')
        {
            EXPECT_FALSE(answer) << "nothing is pressed";
        }
    }
}

TEST_F(ScriptInputTest, MouseButtonZeroIsKey323)
{
    (**m_Input).SetKeyState(static_cast<int32_t>(KeyCode::Mouse0), true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(ScriptInputTest, TouchesAreCopiedIntoAnArrayOfTheFrameCount)
{
    EXPECT_EQ(Input::get_touchCount(), 0);
    corvane::Array<KestrumEngine::Touch>* none = Input::get_touches();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0u);
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_touchAvailable());

    const shell::View view{shell::Rect{0, 0, 100.0, 100.0}};
    auto first = std::make_shared<shell::PlatformTouch>();
    first->view = &view;
    first->windowX = 30.0f;
    first->tapCount = 2;
    auto second = std::make_shared<shell::PlatformTouch>();
    second->view = &view;
    second->tapCount = 1;
    const shell::TouchRef both[] = {first, second};
    ProcessTouchEvents(both, both);
    EndTouchFrame();

    corvane::Array<KestrumEngine::Touch>* touches = Input::get_touches();
    ASSERT_EQ(touches->GetLength(), 2u);
    EXPECT_EQ((*touches)[0].get_tapCount(), 2);
    EXPECT_EQ((*touches)[0].rawPosition.x, 30.0f);
    EXPECT_EQ((*touches)[1].get_tapCount(), 1);
    EXPECT_EQ((*touches)[1].get_touchId(), Input::GetTouch(1).touchId);
    EXPECT_EQ(RaisedText([] { Input::GetTouch(2); }), "ArgumentException: Index out of bounds.");
}

TEST_F(ScriptInputTest, TheShortOpenPassesNoPlaceholderAndDestroyLeavesAClosedKeyboard)
{
    TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(
        corvane::String::New("name"), static_cast<KestrumEngine::TouchScreenKeyboardType>(4), true, false);
    auto* record = static_cast<ScreenKeyboard*>(keyboard->m_Ptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKeyboardType(), 4);
    EXPECT_EQ(record->GetPlaceholder(), "");
    EXPECT_EQ(keyboard->get_text()->ToUtf8(), "name");

    keyboard->Destroy();
    EXPECT_EQ(keyboard->m_Ptr, nullptr);
    EXPECT_EQ(keyboard->get_text()->ToUtf8(), "");
    EXPECT_FALSE(keyboard->get_active());
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    // The finaliser after an explicit Destroy releases nothing twice.
    keyboard->Finalize();
}

TEST_F(ScriptInputTest, TheKeyboardIsSupportedOnItsPlatformCodesOnly)
{
    for (int32_t platform = -1; platform <= 40; ++platform)
    {
        SCOPED_TRACE(platform);
        const bool expected = platform == 8 || platform == 11 || platform == 21 || platform == 22 || platform == 23 ||
                              platform == 26 || platform == 30 || platform == 31;
        EXPECT_EQ(TouchScreenKeyboard::IsKeyboardPlatform(platform), expected);
    }
    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported()) << "the player reports the phone's code";
}
}
