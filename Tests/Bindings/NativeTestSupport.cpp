/*
 * Defines the script class whose objects carry a bare native record, and the fixture that
 * registers the natives once the base setup is done and allocates such objects with the given
 * record, null by default.
 */
#include "NativeTestSupport.h"

#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"

CORVANE_DEFINE_CLASS(NativesTestClasses::RecordHolder, ScriptingTestClasses::ScriptingTestsAssembly, "Tests",
                     "RecordHolder", corvane::kClassPublic)

namespace kestrum::test
{
void NativesTest::SetUp()
{
    ScriptingTest::SetUp();
    RegisterAllInternalCalls();
}

NativesTestClasses::RecordHolder* NativesTest::NewHolder(void* record)
{
    auto* holder = static_cast<NativesTestClasses::RecordHolder*>(
        corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>()));
    holder->m_Record = record;
    return holder;
}
}
