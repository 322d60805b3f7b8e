// What the design-data tables and assets rely on from the script API: the error log, engine-object
// equality and the script-asset constructor's internal call.

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Object.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ScriptServicesConformanceTest : public kestrum::test::DataTableTest
{
};

TEST_F(ScriptServicesConformanceTest, LogErrorWritesOneErrorLineOfTheText)
{
    KestrumEngine::Debug::LogError(Text("a cell failed"));
    const auto entries = m_Log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "a cell failed");
    // The mode is a set of bits, so the error flag is tested with a mask and other bits may be set
    // beside it.
    EXPECT_NE(entries[0].mode & kLogModeScriptingError, 0);
}

TEST_F(ScriptServicesConformanceTest, TwoMissingEngineObjectsAreEqual)
{
    // Two nulls go through the engine's own equality, which must cope with null on both sides
    // without touching either object.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(nullptr, nullptr));
}

TEST_F(ScriptServicesConformanceTest, TheScriptAssetConstructorsInternalCallIsRegisteredByName)
{
    // The lookup name includes the parameter list, so it has to match the registration to the
    // letter.
    EXPECT_NE(corvane::LookupInternalCall(
                  "KestrumEngine.ScriptableObject::Internal_CreateScriptableObject(KestrumEngine.ScriptableObject)"),
              nullptr);
    corvane::InternalCallFunction slot = nullptr;
    try
    {
        corvane::ResolveInternalCall(slot, "KestrumEngine.ScriptableObject::Internal_NoSuchCall");
        // Reached only if nothing was raised. It records a failure without throwing, so the
        // handler below cannot hide it.
        ADD_FAILURE() << "an unregistered internal call must raise";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The type of the exception matters too: a missing call must surface as this script
        // exception.
        EXPECT_EQ(thrown.GetException()->GetClass().GetName(), std::string("MissingMethodException"));
    }
}
}
