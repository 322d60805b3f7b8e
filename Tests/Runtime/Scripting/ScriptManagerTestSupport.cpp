/*
 * Creates, awakes and destroys the script manager that a test runs against. LoadManager may be
 * called repeatedly within a test, each call replacing the manager; TearDown then removes the
 * manager, the core class table and the exception subscription.
 */
#include "ScriptManagerTestSupport.h"

#include "Platform/Corvane/System/AppDomain.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "ScriptAPI/Logging/UnhandledExceptionHandler.h"
#include "Tests/Support/ObjectModelTestSupport.h"

void ScriptManagerTest::SetUp()
{
    CorvaneTest::SetUp();
    kestrum::test::EnsureObjectModelStarted();
}

void ScriptManagerTest::TearDown()
{
    DestroyManager();
    FreeCoreScriptingClasses();
    RemoveUnhandledExceptionCatcher();
}

void RemoveUnhandledExceptionCatcher()
{
    // A new delegate over the same static method suffices, since event removal compares target and
    // method, not object identity.
    const corvane::Class& catcher = corvane::ClassOf<KestrumEngine::UnhandledExceptionHandler>();
    auto* handler = static_cast<System::UnhandledExceptionEventHandler*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::UnhandledExceptionEventHandler>(), nullptr,
                                       *catcher.FindMethod("HandleUnhandledException", 2)));
    System::AppDomain::get_CurrentDomain()->remove_UnhandledException(handler);
}

CorvaneManager& ScriptManagerTest::LoadManager(std::initializer_list<const char*> assemblyNames)
{
    DestroyManager();
    m_Manager = static_cast<CorvaneManager*>(
        ClassRegistry::Produce(CorvaneManager::kClassID, 0, MemoryLabel::ScriptManager, kCreateObjectDefault));
    // Names must be in place before AwakeFromLoad, which works from them.
    for (const char* name : assemblyNames)
        m_Manager->GetAssemblyNames().emplace_back(name);
    m_Manager->AwakeFromLoad(0);
    return *m_Manager;
}

void ScriptManagerTest::DestroyManager()
{
    DeleteObjectImmediately(m_Manager);
    // Cleared so that TearDown does not delete a manager the test already destroyed.
    m_Manager = nullptr;
}
