/*
 * Drives the static will-render event of Canvas with script delegates and checks which handlers
 * run, and in what order. The fixture clears the recorded calls before a test and drops the
 * event's delegate after it, because both are static and would otherwise carry over into the next
 * test.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CanvasEventTestClasses
{
CORVANE_ASSEMBLY(CanvasEventTestsAssembly, "ScriptAPICanvasEventTests.dll")

// Script handlers of the canvases' per-frame event; each records its name.
class RebuildObserver : public corvane::Object
{
    CORVANE_CLASS(RebuildObserver, corvane::Object)
    static void OnFirst() { s_Calls.push_back("first"); }
    static void OnSecond() { s_Calls.push_back("second"); }
    static inline std::vector<std::string> s_Calls;
};
}

// The tests look handlers up by name through FindMethod, so a handler has to be listed here to be
// found.
CORVANE_DEFINE_CLASS(CanvasEventTestClasses::RebuildObserver, CanvasEventTestClasses::CanvasEventTestsAssembly,
                     "CanvasEventTests", "RebuildObserver", corvane::kClassPublic, CORVANE_METHOD(OnFirst),
                     CORVANE_METHOD(OnSecond))

namespace
{
using CanvasEventTestClasses::RebuildObserver;
using KestrumEngine::Canvas;
using KestrumEngine::WillRenderCanvases;

class CanvasEventTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        RebuildObserver::s_Calls.clear();
    }
    void TearDown() override { Canvas::s_WillRenderCanvases = nullptr; }

    // The target is null because the handlers are static, and 0 is their parameter count. The
    // result of FindMethod is dereferenced at once, so the name must be a registered one.
    static System::MulticastDelegate* Handler(const corvane::Class& type, const char* method)
    {
        return System::MulticastDelegate::New(type, nullptr,
                                              *corvane::ClassOf<RebuildObserver>().FindMethod(method, 0));
    }
};

TEST_F(CanvasEventTest, HandlersRunInTheOrderTheyWereAddedAndNotAfterTheyAreRemoved)
{
    Canvas::SendWillRenderCanvases();
    EXPECT_TRUE(RebuildObserver::s_Calls.empty()) << "no handler: nothing happens";

    System::MulticastDelegate* first = Handler(corvane::ClassOf<WillRenderCanvases>(), "OnFirst");
    Canvas::add_willRenderCanvases(first);
    Canvas::add_willRenderCanvases(Handler(corvane::ClassOf<WillRenderCanvases>(), "OnSecond"));
    // This send records first and second. After the removal RefreshAllCanvases raises the event
    // again and adds one more second, which gives the three entries expected below.
    Canvas::SendWillRenderCanvases();
    Canvas::remove_willRenderCanvases(first);
    Canvas::RefreshAllCanvases();
    EXPECT_EQ(RebuildObserver::s_Calls, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(CanvasEventTest, AHandlerOfAnotherDelegateTypeIsRefusedAndTheEventKept)
{
    // OnSecond also serves the right delegate type above, so it is the delegate's class that makes
    // the add refuse it.
    System::MulticastDelegate* other = Handler(corvane::ClassOf<System::UnhandledExceptionEventHandler>(), "OnSecond");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Canvas::add_willRenderCanvases(other); }),
              "InvalidCastException");
    EXPECT_EQ(Canvas::s_WillRenderCanvases, nullptr);
    Canvas::SendWillRenderCanvases();
    EXPECT_TRUE(RebuildObserver::s_Calls.empty());
}
}
