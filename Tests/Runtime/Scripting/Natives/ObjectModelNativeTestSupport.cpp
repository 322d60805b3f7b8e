/*
 * Puts a live tag manager under native-call tests and turns a script exception into plain strings
 * they can compare. SetUp installs the manager and the script image source on top of the base
 * fixture, and TearDown removes them in the reverse order before the base goes down.
 */
#include "ObjectModelNativeTestSupport.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/ManagerSlotTable.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntimeStartup.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ManagerTestSupport.h"

void ObjectModelNativeTest::SetUp()
{
    ObjectServiceTest::SetUp();
    RegisterAllInternalCalls();
    m_Tags = kestrum::test::ProduceManager<TagManager>();
    m_Tags->Reset();
    m_Tags->RegisterDefaultTag(TagManager::kFirstStoredTag, CoreString("Enemy"));
    SetManagerInSlot(kTagManagerSlot, m_Tags);
    // KestrumEngine.KestrumException lives in the test assembly.
    SetFirstScriptAssemblyImageFunction(
        []() -> ScriptingImagePtr { return &ScriptingTestClasses::ScriptingTestsAssembly().GetImage(); });
}

void ObjectModelNativeTest::TearDown()
{
    SetFirstScriptAssemblyImageFunction(nullptr);
    // The slot is emptied before the manager is deleted, so it does not keep a dangling pointer.
    SetManagerInSlot(kTagManagerSlot, nullptr);
    DeleteObjectImmediately(m_Tags);
    ObjectServiceTest::TearDown();
}

ObjectModelNativeTest::Raised ObjectModelNativeTest::Catch(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The strings are copied into the result here. An exception of another C++ type is not
        // caught and reaches the test framework.
        System::Exception* exception = thrown.GetException();
        const corvane::String* message = exception->get_Message();
        // The parts are joined as "System" + "." + "InvalidOperationException"; a null message
        // becomes an empty string.
        return {std::string(exception->GetClass().GetNamespace()) + "." + exception->GetClass().GetName(),
                message != nullptr ? message->ToUtf8() : std::string()};
    }
    return {"none", ""};
}
