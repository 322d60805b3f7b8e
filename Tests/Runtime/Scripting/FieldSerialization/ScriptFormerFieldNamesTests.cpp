/*
 * Checks that former names of script fields reach the rename registry, and that JSON stored under
 * those names still fills the current fields. Both tests begin with
 * RegisterScriptFormerFieldNames, because the registry lookup and the JSON reading build on what
 * it enters. Two small script classes support them: Button brings in an event instance through its
 * field type, and ListenerHolder is the root object that the JSON text is read into.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFormerFieldNames.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "ScriptAPI/Events/ScriptEvent.h"
#include "ScriptAPI/Serialization/JsonUtility.h"
#include "Tests/Runtime/Scripting/JsonSerialization/JsonSerializationTest.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FormerFieldNameFixtures
{
CORVANE_ASSEMBLY(FormerFieldNameTestsAssembly, "RuntimeFormerFieldNameTests.dll")

// A behaviour-like class whose only mention of an event instance is its field.
class Button : public corvane::Object
{
    CORVANE_CLASS(Button, corvane::Object)
    KestrumEngine::ScriptEvent<float>* m_OnSlide = nullptr;
};

// Holds a stored listener as a nested value: its members are read under its class's name.
class ListenerHolder : public corvane::Object
{
    CORVANE_CLASS(ListenerHolder, corvane::Object)
    KestrumEngine::StoredListenerCall* m_Call = nullptr;
};
}

CORVANE_DEFINE_CLASS(FormerFieldNameFixtures::Button, FormerFieldNameFixtures::FormerFieldNameTestsAssembly, "Tests",
                     "FormerFieldNameButton", corvane::kClassPublic, CORVANE_FIELD(m_OnSlide, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(FormerFieldNameFixtures::ListenerHolder, FormerFieldNameFixtures::FormerFieldNameTestsAssembly,
                     "Tests", "FormerFieldNameListenerHolder", corvane::kClassPublic,
                     CORVANE_FIELD(m_Call, corvane::kFieldPublic))

namespace
{
// Returns the former names in the order in which the set yields them. A field without an entry
// gives an empty list, so callers need no separate check for a failed lookup.
std::vector<std::string> FormerNames(const char* className, const char* fieldName)
{
    std::vector<std::string> names;
    if (const FieldRenameRegistry::OldNameSet* found = GetFieldRenameRegistry().Find(className, fieldName))
        names.assign(found->begin(), found->end());
    return names;
}

class ScriptFormerFieldNamesTest : public JsonSerializationTest
{
};

TEST_F(ScriptFormerFieldNamesTest, AttributeNamesReachTheTableUnderEveryClassThatHasTheField)
{
    RegisterScriptFormerFieldNames();
    struct Case
    {
        const char* className;
        const char* fieldName;
        std::vector<std::string> formerNames;
    };
    // The names are compared as ordered lists, so m_RunState must list its two in the order of the
    // set. m_BoolArg expects an empty list because it has no former name. The `1 in the last class
    // name is the count of type parameters in a generic class's metadata name.
    const Case cases[] = {
        {"StoredListenerArgument", "m_ObjectArg", {"objectArgument"}},
        {"StoredListenerArgument", "m_ObjectArgTypeName", {"objectArgumentAssemblyTypeName"}},
        {"StoredListenerArgument", "m_BoolArg", {}},
        {"StoredListenerCall", "m_RunState", {"enabled", "m_Enabled"}},
        {"StoredListenerGroup", "m_StoredCalls", {"m_Listeners"}},
        {"ScriptEventBase", "m_StoredListeners", {"m_PersistentListeners"}},
        // Only a field names this instance; its inherited field is found under its own name.
        {"ScriptEvent`1", "m_StoredListeners", {"m_PersistentListeners"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.className) + "." + test.fieldName);
        EXPECT_EQ(FormerNames(test.className, test.fieldName), test.formerNames);
    }
}

TEST_F(ScriptFormerFieldNamesTest, EventDataStoredUnderFormerNamesIsRead)
{
    RegisterScriptFormerFieldNames();
    // The text mixes both kinds of name: methodName, mode, enabled, arguments, intArgument and
    // stringArgument are former names, while m_Call and m_BoolArg are the current ones. Reading
    // has to accept them side by side, even within one object.
    const char* text = "{\"m_Call\":{\"methodName\":\"Go\",\"mode\":3,\"enabled\":0,"
                       "\"arguments\":{\"intArgument\":5,\"stringArgument\":\"kept\",\"m_BoolArg\":true}}}";
    // FromJson takes a script type object, so the class is turned into one first.
    auto* type =
        static_cast<System::Type*>(corvane::GetTypeObject(corvane::ClassOf<FormerFieldNameFixtures::ListenerHolder>()));
    auto* read = static_cast<FormerFieldNameFixtures::ListenerHolder*>(
        KestrumEngine::JsonUtility::FromJson(corvane::String::New(text), type));
    // The pointer checks are assertions because the lines after them dereference the pointers;
    // going on with a null would crash the run instead of failing this test.
    ASSERT_NE(read, nullptr);
    KestrumEngine::StoredListenerCall* call = read->m_Call;
    ASSERT_NE(call, nullptr);
    ASSERT_NE(call->m_MethodToCall, nullptr);
    EXPECT_EQ(call->m_MethodToCall->ToUtf8(), "Go");
    // The plain number 3 stored under "mode" must arrive as this enum value.
    EXPECT_EQ(call->m_ListenerMode, KestrumEngine::StoredListenerMode::FixedInt);
    EXPECT_EQ(call->m_RunState, 0);
    ASSERT_NE(call->m_Args, nullptr);
    EXPECT_EQ(call->m_Args->m_IntArg, 5);
    ASSERT_NE(call->m_Args->m_StringArg, nullptr);
    EXPECT_EQ(call->m_Args->m_StringArg->ToUtf8(), "kept");
    EXPECT_TRUE(call->m_Args->m_BoolArg);
}
}
