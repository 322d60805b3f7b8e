#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFormerFieldNames.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "ScriptAPI/Events/ScriptEvent.h"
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
}

CORVANE_DEFINE_CLASS(FormerFieldNameFixtures::Button, FormerFieldNameFixtures::FormerFieldNameTestsAssembly, "Tests",
                     "FormerFieldNameButton", corvane::kClassPublic, CORVANE_FIELD(m_OnSlide, corvane::kFieldPublic))

namespace
{
std::vector<std::string> FormerNames(const char* className, const char* fieldName)
{
    std::vector<std::string> names;
    if (const FieldRenameRegistry::OldNameSet* found = GetFieldRenameRegistry().Find(className, fieldName))
        names.assign(found->begin(), found->end());
    return names;
}

class ScriptFormerFieldNamesTest : public kestrum::test::CorvaneTest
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
}
