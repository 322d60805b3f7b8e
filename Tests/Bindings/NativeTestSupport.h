#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace NativesTestClasses
{
// A script object holding a native record in its first field, as the script API's request,
// keyboard and coroutine classes do.
class RecordHolder : public corvane::Object
{
    CORVANE_CLASS(RecordHolder, corvane::Object)
    void* m_Record = nullptr;
};
}

namespace kestrum::test
{
// Script tests with every family of natives registered.
class NativesTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    void SetUp() override;
    // A new holder with the record.
    static NativesTestClasses::RecordHolder* NewHolder(void* record = nullptr);
};

// The native registered under the name, as the function type script code calls it with.
template<class Function>
Function Native(const char* name)
{
    const void* function = corvane::LookupInternalCall(name);
    EXPECT_NE(function, nullptr) << name;
    return reinterpret_cast<Function>(const_cast<void*>(function));
}

// "<class name>: <message>" of the script exception the call raises; "none" when it returns.
template<class Call>
std::string RaisedBy(Call call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        System::Exception* exception = thrown.GetException();
        const corvane::String* message = exception->get_Message();
        return std::string(exception->GetClass().GetName()) + ": " + (message != nullptr ? message->ToUtf8() : "");
    }
    return "none";
}
}
