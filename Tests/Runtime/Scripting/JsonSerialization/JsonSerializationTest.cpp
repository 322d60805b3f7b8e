/*
 * Prepares the natives and JSON field commands that the JSON tests need, and wraps the utility so
 * that tests can compare plain strings. An unexpected script exception becomes a test failure,
 * while an expected one is turned into its class name and message.
 */
#include "JsonSerializationTest.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/JsonSerialization/JsonFieldCommands.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Serialization/JsonUtility.h"

#include <gtest/gtest.h>

void JsonSerializationTest::SetUp()
{
    FieldSerializationTest::SetUp();
    RegisterAllInternalCalls();
    // Start-up registers them already; registering again changes nothing.
    RegisterJsonFieldCommands();
}

std::string JsonSerializationTest::ToJson(corvane::Object* object, bool pretty)
{
    corvane::String* text = KestrumEngine::JsonUtility::ToJson(object, pretty);
    // The marker keeps a null result apart from an empty string, which the utility returns for a
    // null object.
    return text != nullptr ? text->ToUtf8() : "(null)";
}

corvane::Object* JsonSerializationTest::FromJsonOf(const corvane::Class* klass, const std::string& text)
{
    try
    {
        return KestrumEngine::JsonUtility::FromJson(corvane::String::New(text.c_str()),
                                                    KestrumEngine::TypeOfClass(*klass));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The test is marked as failed but goes on, so callers must check for null before using
        // the result.
        ADD_FAILURE() << RaisedText(thrown);
        return nullptr;
    }
}

std::string JsonSerializationTest::RaisedText(const corvane::ScriptThrow& thrown)
{
    corvane::Exception* exception = thrown.GetException();
    corvane::String* message = exception->get_Message();
    return std::string(exception->GetClass().GetName()) + ": " + (message != nullptr ? message->ToUtf8() : "");
}
