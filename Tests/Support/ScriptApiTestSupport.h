#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace kestrum::test
{
// Script API tests that make script objects and reach the engine's natives.
class ScriptMathTest : public CorvaneTest
{
protected:
    void SetUp() override;
};

// The class name of the script exception the call raises, "" when it raises none.
std::string RaisedExceptionName(const std::function<void()>& call);
// "<class name>: <message>" of the script exception the call raises, "" when it raises none.
std::string RaisedExceptionText(const std::function<void()>& call);

// The message of the method's deprecation mark: "none" without a mark, "missing" without the method.
std::string ObsoleteTextOf(const corvane::Class& klass, const char* method, int parameterCount);

// Awaking a manager subscribes the script API's catcher of unhandled exceptions, which ends the
// process on the main thread; fixtures that awake one take it off again so the test program
// outlives it.
void RemoveUnhandledExceptionCatcher();

// A stand-in native under its script name.
struct TestNative
{
    template<class Function>
    TestNative(const char* name, Function* function) : name(name),
                                                       function(reinterpret_cast<const void*>(function))
    {
    }
    const char* name;
    const void* function;
};
// Registers the natives, replacing what was registered under their names. A wrapper binds its
// native on first use, so a test registers before the first call of its wrappers.
void RegisterTestNatives(std::initializer_list<TestNative> natives);
}
