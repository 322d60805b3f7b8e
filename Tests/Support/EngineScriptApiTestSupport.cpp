/*
 * Brings up the object model, the recording device and a script manager in that order, and in
 * TearDown destroys the tests' engine objects before the manager and puts the device back last, so
 * that objects go while the device is still installed.
 */
#include "Tests/Support/EngineScriptApiTestSupport.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Tests/Support/ObjectModelTestSupport.h"

namespace kestrum::test
{
void EngineScriptApiTest::SetUp()
{
    ScriptMathTest::SetUp();
    EnsureObjectModelStarted();
    m_DeviceSetup.Install(m_Device);
    m_Manager = static_cast<CorvaneManager*>(
        ClassRegistry::Produce(CorvaneManager::kClassID, 0, MemoryLabel::ScriptManager, kCreateObjectDefault));
    // The name must be in the list before AwakeFromLoad runs on the manager.
    m_Manager->GetAssemblyNames().emplace_back("KestrumEngine.dll");
    m_Manager->AwakeFromLoad(0);
}

void EngineScriptApiTest::TearDown()
{
    for (int32_t id : m_Twins)
        DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
    DeleteObjectImmediately(m_Manager);
    FreeCoreScriptingClasses();
    m_DeviceSetup.Restore();
}
}
