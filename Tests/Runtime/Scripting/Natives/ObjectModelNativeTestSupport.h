#pragma once

#include "Platform/Corvane/InternalCalls.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"

#include <functional>
#include <string>

class TagManager;

// Object-service tests that reach the engine through the natives as script code does: every
// native is registered and looked up by its full name. A tag manager with the tag "Enemy" sits in
// its slot.
class ObjectModelNativeTest : public ObjectServiceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The registered native of the name, called with the arguments; a missing registration fails
    // the test and returns a default result.
    template<class Result, class... Args>
    static Result Call(const char* name, Args... args)
    {
        const void* function = corvane::LookupInternalCall(name);
        EXPECT_NE(function, nullptr) << name;
        if (function == nullptr)
            return Result();
        return reinterpret_cast<Result (*)(Args...)>(const_cast<void*>(function))(args...);
    }

    struct Raised
    {
        // "Namespace.Class" of the script exception, or "none".
        std::string className;
        std::string message;
    };
    static Raised Catch(const std::function<void()>& call);

    TagManager* m_Tags = nullptr;
};
