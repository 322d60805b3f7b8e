// The touch natives of Input, found by their script names as script code finds them.

#include "Classes/TouchInput.h"
#include "Platform/Corvane/Exceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallList.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Walks the families in order and returns the first entry whose name matches exactly, so the
// spelling must be that of the table. A miss records a test failure and returns null without
// stopping the test, so the caller has to check the pointer before calling it.
const void* FindNative(const char* name)
{
    size_t familyCount = 0;
    const InternalCallFamily* families = GetInternalCallFamilies(familyCount);
    for (size_t i = 0; i < familyCount; ++i)
    {
        for (size_t j = 0; j < families[i].count; ++j)
        {
            if (std::strcmp(families[i].entries[j].name, name) == 0)
                return families[i].entries[j].function;
        }
    }
    ADD_FAILURE() << name << " is not registered";
    return nullptr;
}

// The cast cannot check the signature. Function must match the native's real parameters and return
// type, or the call is undefined.
template<class Function>
Function TouchNative(const char* name)
{
    return reinterpret_cast<Function>(const_cast<void*>(FindNative(name)));
}

class InputTouchNativesTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    // Touch input is started on top of the scripting runtime and shut down before it, so no touch
    // state passes from one test to the next.
    void SetUp() override
    {
        ScriptingTest::SetUp();
        InitTouchInput();
    }
    void TearDown() override
    {
        ShutdownTouchInput();
        ScriptingTest::TearDown();
    }
};

TEST_F(InputTouchNativesTest, TouchesAreCopiedWholeAndBadIndicesRaise)
{
    typedef int32_t (*CountFunction)();
    typedef void (*GetTouchFunction)(int32_t, Touch*);
    typedef bool (*MousePresentFunction)();
    const auto touchCount = TouchNative<CountFunction>("KestrumEngine.Input::get_touchCount");
    const auto getTouch = TouchNative<GetTouchFunction>("KestrumEngine.Input::INTERNAL_CALL_GetTouch");
    const auto mousePresent = TouchNative<MousePresentFunction>("KestrumEngine.Input::get_mousePresent");
    // A missing native is only a null pointer here, so the test stops before calling it.
    ASSERT_TRUE(touchCount && getTouch && mousePresent);
    EXPECT_FALSE(mousePresent());

    // Both touches keep a plain pointer to this view, so it is declared before them and outlives
    // them.
    const shell::View view{shell::Rect{0, 0, 100.0, 100.0}};
    auto first = std::make_shared<shell::PlatformTouch>();
    first->view = &view;
    first->windowX = 30.0f;
    first->tapCount = 2;
    auto second = std::make_shared<shell::PlatformTouch>();
    second->view = &view;
    const shell::TouchRef both[] = {first, second};
    ProcessTouchEvents(both, both);
    EndTouchFrame();
    ASSERT_EQ(touchCount(), 2);

    // Both structs start out zeroed, so a field that neither call writes compares equal, and the
    // memcmp over the whole struct catches a field the native leaves out.
    Touch touch{};
    getTouch(0, &touch);
    Touch expected{};
    ASSERT_TRUE(GetTouch(0, expected));
    EXPECT_EQ(std::memcmp(&touch, &expected, sizeof(Touch)), 0);
    EXPECT_EQ(touch.tapCount, 2);
    EXPECT_EQ(touch.rawPosition.x, 30.0f);

    // With two touches the valid indices are 0 and 1, so -1 and 2 lie just outside on either side.
    for (int32_t index : {-1, 2})
    {
        SCOPED_TRACE(index);
        // Stays empty when nothing is raised, which makes the comparison below fail. Only a script
        // exception is caught; another one would fail the test itself.
        std::string raised;
        try
        {
            getTouch(index, &touch);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            raised = std::string(thrown.GetException()->GetClass().GetName()) + ": " +
                     thrown.GetException()->get_Message()->ToUtf8();
        }
        EXPECT_EQ(raised, "ArgumentException: Index out of bounds.");
    }
}
}
