#pragma once

#include "Tests/Support/ScriptApiTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

// A JNI side for the bridge's tests, registered under the bridge natives' names. By default it
// answers as this platform's inert side does (zero, null, nothing); a test may switch on classes
// and strings, leave a Java exception pending or make a call raise, and reads what was called.
namespace FakeJavaBridge
{
struct State
{
    // FindClass and NewStringUTF give handles; GetObjectClass gives a class per object.
    bool live = false;
    // Reported by ExceptionOccurred until ExceptionClear.
    uintptr_t pendingThrowable = 0;
    // What the string calls return (null when empty).
    std::string stringResult;
    // CallIntMethod raises System.ArgumentException.
    bool intCallRaises = false;

    std::vector<std::string> calls;
    std::vector<uintptr_t> deletedLocals;
    std::vector<uintptr_t> deletedGlobals;
    std::vector<std::string> newStrings;
    int exceptionClears = 0;
    uintptr_t lastObjectArrayClass = 0;
};

State& Current();
// The handle the live FindClass gives for a class name.
uintptr_t ClassHandle(const char* name);

class BridgeTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override;
    // Back to the inert answers: wrappers keep the fakes they bound for the rest of the process.
    void TearDown() override;
};
}
