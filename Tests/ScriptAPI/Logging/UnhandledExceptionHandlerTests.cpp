#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "Platform/Corvane/Threads.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "ScriptAPI/Logging/KestrumException.h"
#include "ScriptAPI/Logging/UnhandledExceptionHandler.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using KestrumEngine::KestrumException;
using KestrumEngine::UnhandledExceptionHandler;

corvane::String* HandlerText(const char* text)
{
    return corvane::String::New(text);
}

using UnhandledExceptionHandlerTest = kestrum::test::ScriptMathTest;

TEST_F(UnhandledExceptionHandlerTest, EachLevelOfTheExceptionIsLoggedUnderItsTitle)
{
    auto* innermost = KestrumException::New(HandlerText("disk full"));
    auto* outer = KestrumException::New(HandlerText("save failed"),
                                        KestrumException::New(HandlerText("write failed"), innermost));
    kestrum::test::LogEntryRecorder recorder;
    UnhandledExceptionHandler::PrintException(HandlerText("Unhandled Exception: "), outer);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message.rfind("Unhandled Exception: KestrumEngine.KestrumException: save failed", 0), 0u)
        << entries[0].message;
    EXPECT_EQ(entries[1].message.rfind("Inner Exception: KestrumEngine.KestrumException: write failed", 0), 0u);
    EXPECT_EQ(entries[2].message.rfind("Inner Exception: KestrumEngine.KestrumException: disk full", 0), 0u);
}

// Another thread's escaped exception is logged and that thread goes on: only the main thread's
// ends the process.
TEST_F(UnhandledExceptionHandlerTest, TheCatcherLogsAnotherThreadsExceptionAndReturns)
{
    SetCurrentThreadAsMainThread();
    UnhandledExceptionHandler::RegisterUECatcher();
    kestrum::test::LogEntryRecorder recorder;
    bool returned = false;
    std::thread worker([&] {
        corvane::Thread* attached = corvane::AttachThread(corvane::GetDomain());
        System::AppDomain::get_CurrentDomain()->RaiseUnhandledException(
            KestrumException::New(HandlerText("lost worker")), "worker");
        returned = true;
        corvane::DetachThread(attached);
    });
    worker.join();
    auto* handler = static_cast<System::UnhandledExceptionEventHandler*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::UnhandledExceptionEventHandler>(), nullptr,
        *corvane::ClassOf<UnhandledExceptionHandler>().FindMethod("HandleUnhandledException", 2)));
    System::AppDomain::get_CurrentDomain()->remove_UnhandledException(handler);

    EXPECT_TRUE(returned);
    int printed = 0;
    for (const auto& entry : recorder.Entries())
        printed += entry.message.rfind("Unhandled Exception: KestrumEngine.KestrumException: lost worker", 0) == 0;
    EXPECT_EQ(printed, 1);
}
}
