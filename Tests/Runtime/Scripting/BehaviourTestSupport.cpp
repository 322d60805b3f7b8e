/*
 * Prepares the world a script behaviour test runs in, and makes scripts, behaviours and their game
 * objects for it. Whatever is made here is remembered as an instance ID in one of two lists, and
 * the tear-down looks each ID up again instead of holding pointers. A behaviour is always reset
 * and given its script before it awakes, either through the attach to a game object or by a direct
 * call.
 */
#include "BehaviourTestSupport.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"

#include <algorithm>

void BehaviourTest::SetUp()
{
    ScriptManagerTest::SetUp();
    kestrum::test::EnsureSceneGraphStarted();
    LoadFullManager();
    m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>();
    m_Log = std::make_unique<kestrum::test::LogRecorder>();
    // Events and hooks are shared by all tests of the process, so leftovers of an earlier test are
    // dropped here.
    BehaviourTestScripts::ScriptEvents().clear();
    BehaviourTestScripts::ClearHooks();
}

void BehaviourTest::TearDown()
{
    // By ID: a test may have destroyed some of them already.
    for (int32_t id : m_GameObjects)
    {
        if (auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(id)))
            DestroyGameObjectHierarchy(*gameObject);
    }
    // Scripts and asset behaviours go after the game objects, so an attached behaviour is
    // destroyed while its script still exists.
    for (int32_t id : m_Objects)
        DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
    m_GameObjects.clear();
    m_Objects.clear();
    m_Loop.reset();
    m_Log.reset();
    BehaviourTestScripts::ClearHooks();
    ScriptManagerTest::TearDown();
}

CorvaneScript& BehaviourTest::ScriptFor(const corvane::Class& klass)
{
    CorvaneScript* script = CreateCorvaneScriptForClass(&klass);
    m_Objects.push_back(script->GetInstanceID());
    return *script;
}

CorvaneBehaviour& BehaviourTest::AttachScript(const corvane::Class& klass, bool enabled, bool activeObject)
{
    // The behaviour refers to its script by ID, and ScriptFor has already listed that script for
    // the tear-down.
    const int32_t scriptID = ScriptFor(klass).GetInstanceID();
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(klass.GetName(), activeObject);
    m_GameObjects.push_back(gameObject->GetInstanceID());
    auto* behaviour = static_cast<CorvaneBehaviour*>(
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    behaviour->Reset();
    behaviour->SetEnabled(enabled);
    behaviour->SetScript(scriptID);
    gameObject->AddComponentInternal(behaviour);
    return *behaviour;
}

CorvaneBehaviour& BehaviourTest::AssetBehaviour(const corvane::Class& klass)
{
    const int32_t scriptID = ScriptFor(klass).GetInstanceID();
    auto* behaviour = static_cast<CorvaneBehaviour*>(
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Objects.push_back(behaviour->GetInstanceID());
    behaviour->Reset();
    behaviour->SetScript(scriptID);
    // No game object means no attach to awake it, so the awake is called here, after the script is
    // set.
    behaviour->AwakeFromLoad(0);
    return *behaviour;
}

void BehaviourTest::DestroyGameObjectOf(CorvaneBehaviour& behaviour)
{
    DestroyGameObjectHierarchy(*behaviour.GetGameObjectPtr());
}
