/*
 * Resolves natives by their script names and gives tests over engine objects their fixture. The
 * base fixture comes up first, because the scene graph, the managers and the script image function
 * are set on top of it. Parentless game objects have their IDs recorded as they are made, and
 * teardown destroys those hierarchies before the base fixture goes down.
 */
#include "NativeCallTestSupport.h"

#include "Platform/Corvane/InternalCalls.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/SceneGraphTestSupport.h"

namespace kestrum::test
{
const void* ResolveNative(const char* name)
{
    // The comma expression makes registration the initializer of a function-local static, so it
    // runs once, on the first call, however many names are resolved later.
    static const bool registered = (RegisterAllInternalCalls(), true);
    (void)registered;
    corvane::InternalCallFunction slot = nullptr;
    return corvane::ResolveInternalCall(slot, name);
}

void ObjectNativesTest::SetUp()
{
    ScriptManagerTest::SetUp();
    EnsureSceneGraphStarted();
    LoadFullManager();
    SetFirstScriptAssemblyImageFunction(
        []() -> ScriptingImagePtr { return &ScriptingTestClasses::ScriptingTestsAssembly().GetImage(); });
}

void ObjectNativesTest::TearDown()
{
    // By ID: a test may have destroyed some of them already.
    for (int32_t id : m_Roots)
    {
        if (auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(id)))
            DestroyGameObjectHierarchy(*gameObject);
    }
    // The image function is set outside the fixture object, so it would stay in place for later
    // tests if it were not cleared here.
    SetFirstScriptAssemblyImageFunction(nullptr);
    ScriptManagerTest::TearDown();
}

Kestrum::GameObject& ObjectNativesTest::NewGameObject(const char* name, Kestrum::GameObject* parent, bool active)
{
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(name, active);
    // A child is left out of m_Roots because destroying its root's hierarchy takes it along.
    if (parent != nullptr)
        TransformOf(*gameObject).SetParent(&TransformOf(*parent));
    else
        m_Roots.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

Transform& ObjectNativesTest::TransformOf(Kestrum::GameObject& gameObject)
{
    return *gameObject.GetTransform();
}

ScriptingObjectPtr ObjectNativesTest::Wrap(Object& object)
{
    return GetScriptingWrapper(&object);
}
}
