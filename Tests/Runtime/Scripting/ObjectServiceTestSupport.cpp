/*
 * Builds small hierarchies with scripts on them and renders components as text, so a test can
 * compare a whole result in one line. MakeObject and AddScript assemble the native side, TypeOf
 * gives the script type object of a class, and Describe and DescribeArray turn script results into
 * strings. SetUp resets the call list and the Hello hook, which are shared by the tests of a
 * process.
 */
#include "ObjectServiceTestSupport.h"

#include "Platform/Corvane/Array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"

void ObjectServiceTest::SetUp()
{
    BehaviourTest::SetUp();
    ObjectServiceTestScripts::Calls().clear();
    ObjectServiceTestScripts::OnHello() = nullptr;
}

Kestrum::GameObject& ObjectServiceTest::MakeObject(const char* name, Kestrum::GameObject* parent, bool active)
{
    Kestrum::GameObject* gameObject = kestrum::test::NewGameObject(name, active);
    // Kept as an id because tests destroy some of these objects themselves, which would leave a
    // stored pointer dangling.
    m_GameObjects.push_back(gameObject->GetInstanceID());
    if (parent != nullptr)
        kestrum::test::TransformOf(*gameObject).SetParent(&kestrum::test::TransformOf(*parent));
    return *gameObject;
}

CorvaneBehaviour& ObjectServiceTest::AddScript(Kestrum::GameObject& gameObject, const corvane::Class& klass,
                                               bool withAsset)
{
    auto* behaviour = static_cast<CorvaneBehaviour*>(
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    behaviour->Reset();
    // On both paths the class is settled before the behaviour joins the game object.
    if (withAsset)
        behaviour->SetScript(ScriptFor(klass).GetInstanceID());
    else
        behaviour->SetScriptClass(&klass);
    gameObject.AddComponentInternal(behaviour);
    return *behaviour;
}

std::string ObjectServiceTest::Describe(ScriptingObjectPtr component)
{
    auto* native = static_cast<Kestrum::Component*>(ScriptingObjectGetCachedPtr(component));
    if (native == nullptr)
        return "null";
    const std::string owner = native->GetGameObjectPtr() != nullptr ? native->GetGameObjectPtr()->GetName() : "?";
    // Behaviours share one engine class id whatever script they run, so the script class is what
    // tells them apart, as in "Holder/Silent".
    if (native->GetClassID() == CorvaneBehaviour::kClassID)
        return owner + "/" + ScriptingClassGetName(static_cast<CorvaneBehaviour*>(native)->GetScriptClass());
    return owner + "/" + native->GetClassName();
}

std::vector<std::string> ObjectServiceTest::DescribeArray(ScriptingObjectPtr array)
{
    std::vector<std::string> result;
    // The cast is unchecked: the caller must pass a script array. Null elements come out as
    // "null", so positions are kept.
    auto* elements = static_cast<ScriptingArrayPtr>(array);
    for (size_t i = 0; i < ScriptingArrayLength(elements); ++i)
        result.push_back(Describe(ScriptingArrayGetObject(elements, i)));
    return result;
}

ScriptingObjectPtr ObjectServiceTest::TypeOf(const corvane::Class& klass)
{
    return ScriptingClassGetTypeObject(&klass);
}
