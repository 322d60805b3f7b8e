/*
 * Calls the Input natives by their script names against an InputManager that the fixture puts in
 * its manager slot. The tests set state on that manager and read it through the natives, or call a
 * native setter and look at the manager, so both sides work on one shared object. Key and button
 * queries depend on the frame as well: the state has to be set first and the frame ended between a
 * press and its release. Codes outside their range have to raise and not answer false.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::ManagerInSlot;
using kestrum::test::RaisedException;
using kestrum::test::RegisteredNative;

typedef bool (*CodeQuery)(int32_t);

class InputNativesTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        // The object model is started before the manager is produced and put in its slot, so the
        // order of these calls matters.
        CorvaneTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
        m_Input = std::make_unique<ManagerInSlot<InputManager>>(kInputManagerSlot);
    }
    // Releases the manager here and not in the fixture's destructor, so that the slot is given up
    // as part of the tear-down.
    void TearDown() override { m_Input.reset(); }

    InputManager& Input() { return **m_Input; }

    // Held by pointer so that construction can wait for SetUp. A direct member would be built
    // together with the fixture, before the object model has been started.
    std::unique_ptr<ManagerInSlot<InputManager>> m_Input;
};

TEST_F(InputNativesTest, KeyCodesAndMouseButtonsOutsideTheirRangeRaise)
{
    // These names carry their parameter lists, while the next test asks for the same natives
    // without them. RegisteredNative has to find both forms.
    const char* const keyNatives[] = {"KestrumEngine.Input::GetKeyInt(KestrumEngine.KeyCode)",
                                      "KestrumEngine.Input::GetKeyDownInt(KestrumEngine.KeyCode)",
                                      "KestrumEngine.Input::GetKeyUpInt(KestrumEngine.KeyCode)"};
    const char* const buttonNatives[] = {"KestrumEngine.Input::GetMouseButton(System.Int32)",
                                         "KestrumEngine.Input::GetMouseButtonDown(System.Int32)",
                                         "KestrumEngine.Input::GetMouseButtonUp(System.Int32)"};
    struct Case
    {
        int32_t value;
        const char* className;
        const char* message;
    };
    // Key codes run from 0 to 569, so 570 is the first one refused. Each end of the range is
    // tested from both sides.
    const Case keys[] = {{0, "none", ""},
                         {1, "none", ""},
                         {569, "none", ""},
                         {570, "System.ArgumentException", "Invalid KeyCode enum."},
                         {-1, "System.ArgumentException", "Invalid KeyCode enum."}};
    // Mouse buttons run from 0 to 6, with 7 the first one refused.
    const Case buttons[] = {{0, "none", ""},
                            {6, "none", ""},
                            {7, "System.ArgumentException", "Invalid mouse button index."},
                            {-1, "System.ArgumentException", "Invalid mouse button index."}};
    // The names come in as a reference to an array of exactly three, so a fourth native in either
    // list means changing this parameter too.
    auto check = [](const char* const(&natives)[3], const Case* cases, size_t count) {
        for (const char* name : natives)
        {
            const auto query = RegisteredNative<CodeQuery>(name);
            for (size_t i = 0; i < count; ++i)
            {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(cases[i].value));
                // Starts as true so that a false can only have come from the native. When the call
                // raises, the assignment never happens and the answer is not looked at.
                bool answer = true;
                const RaisedException raised = CatchScriptException([&] { answer = query(cases[i].value); });
                EXPECT_EQ(raised.className, cases[i].className);
                EXPECT_EQ(raised.message, cases[i].message);
                if (raised.className == "none")
                {
                    EXPECT_FALSE(answer) << "nothing is pressed";
                }
            }
        }
    };
    check(keyNatives, keys, std::size(keys));
    check(buttonNatives, buttons, std::size(buttons));
}

TEST_F(InputNativesTest, KeysAndButtonsReportHeldWentDownAndWentUp)
{
    const auto key = RegisteredNative<CodeQuery>("KestrumEngine.Input::GetKeyInt");
    const auto keyDown = RegisteredNative<CodeQuery>("KestrumEngine.Input::GetKeyDownInt");
    const auto keyUp = RegisteredNative<CodeQuery>("KestrumEngine.Input::GetKeyUpInt");
    const auto button = RegisteredNative<CodeQuery>("KestrumEngine.Input::GetMouseButton");
    const auto buttonDown = RegisteredNative<CodeQuery>("KestrumEngine.Input::GetMouseButtonDown");
    const auto buttonUp = RegisteredNative<CodeQuery>("KestrumEngine.Input::GetMouseButtonUp");
    constexpr int32_t kSpace = 32;
    // Mouse buttons live among the key codes: setting code 324 is seen as button 1, so the two
    // natives families read the same key state.
    constexpr int32_t kSecondMouseButton = 324;

    // Within the frame of the press a key counts both as held and as having gone down.
    Input().SetKeyState(kSpace, true);
    Input().SetKeyState(kSecondMouseButton, true);
    EXPECT_TRUE(key(kSpace));
    EXPECT_TRUE(keyDown(kSpace));
    EXPECT_FALSE(keyUp(kSpace));
    EXPECT_TRUE(button(1));
    EXPECT_TRUE(buttonDown(1));
    EXPECT_FALSE(button(0));

    // Ends the frame of the press, so that the release falls into the next one. There the key is
    // no longer held, its going down is over and only its going up is reported.
    Input().InputEndFrame();
    Input().SetKeyState(kSpace, false);
    Input().SetKeyState(kSecondMouseButton, false);
    EXPECT_FALSE(key(kSpace));
    EXPECT_FALSE(keyDown(kSpace));
    EXPECT_TRUE(keyUp(kSpace));
    EXPECT_FALSE(button(1));
    EXPECT_TRUE(buttonUp(1));
}

TEST_F(InputNativesTest, MouseTextAndCompositionGoThroughTheInputManager)
{
    Input().mousePosition = Vector2f(12.0f, 34.0f);
    Input().scrollDelta = Vector2f(0.0f, -3.0f);
    // The last two bytes are one character in UTF-8, so a conversion to the script string and back
    // that went byte by byte would not return the same text.
    Input().inputString = CoreString("ab\xC3\xA9");
    // Filled with 9s because the manager's position has only x and y: the native must write the 0
    // into z itself.
    Vector3f position(9.0f, 9.0f, 9.0f);
    RegisteredNative<void (*)(Vector3f*)>("KestrumEngine.Input::INTERNAL_get_mousePosition")(&position);
    EXPECT_EQ(position, Vector3f(12.0f, 34.0f, 0.0f));
    Vector2f scroll;
    RegisteredNative<void (*)(Vector2f*)>("KestrumEngine.Input::INTERNAL_get_mouseScrollDelta")(&scroll);
    EXPECT_EQ(scroll.y, -3.0f);
    EXPECT_EQ(ScriptingStringToStdString(
                  RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Input::get_inputString")()),
              "ab\xC3\xA9");

    // From here the direction is reversed: the native sets and the manager is read.
    RegisteredNative<void (*)(bool)>("KestrumEngine.Input::set_simulateMouseWithTouches")(false);
    EXPECT_FALSE(Input().simulateMouseWithTouches);
    RegisteredNative<void (*)(int32_t)>("KestrumEngine.Input::set_imeCompositionMode")(2);
    EXPECT_EQ(Input().imeCompositionMode, 2);
    // Two different values, so that swapped coordinates would be noticed.
    const Vector2f cursor(5.0f, 6.0f);
    RegisteredNative<void (*)(const Vector2f*)>("KestrumEngine.Input::INTERNAL_set_compositionCursorPos")(&cursor);
    EXPECT_EQ(Input().compositionCursorPos.x, 5.0f);
    EXPECT_EQ(Input().compositionCursorPos.y, 6.0f);
    Input().compositionString = CoreString("kana");
    EXPECT_EQ(ScriptingStringToStdString(
                  RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Input::get_compositionString")()),
              "kana");
}
}
