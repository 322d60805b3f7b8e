#pragma once

#include "JsonTestClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Runtime/Scripting/FieldSerialization/FieldSerializationTest.h"

#include <string>

// The field fixture with the JSON kinds registered and the utility's natives reachable.
class JsonSerializationTest : public FieldSerializationTest
{
protected:
    void SetUp() override;

    template<class T>
    static T* New()
    {
        return static_cast<T*>(ScriptingObjectNew(&T::CorvaneStaticClass()));
    }
    // The utility's text of the object.
    static std::string ToJson(corvane::Object* object, bool pretty = false);
    // A new object of the class read from the text; fails the test on an exception.
    template<class T>
    static T* FromJson(const std::string& text)
    {
        return static_cast<T*>(FromJsonOf(&T::CorvaneStaticClass(), text));
    }
    static corvane::Object* FromJsonOf(const corvane::Class* klass, const std::string& text);
    // "Class: message" of what the call raised, "" when it raised nothing.
    template<class Call>
    static std::string Raised(Call call)
    {
        try
        {
            call();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            return RaisedText(thrown);
        }
        return "";
    }
    static std::string RaisedText(const corvane::ScriptThrow& thrown);
};
