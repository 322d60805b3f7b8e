#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Runtime/Scripting/ScriptManagerTestSupport.h"

#include <string>
#include <utility>
#include <vector>

class Object;
class Transform;
namespace Kestrum
{
class GameObject;
}

namespace kestrum::test
{
// The function registered under the script name, resolved as a script method resolves it on its
// first call (every family is registered first); a missing name raises its MissingMethodException.
const void* ResolveNative(const char* name);

template<class Function>
Function RegisteredNative(const char* name)
{
    return reinterpret_cast<Function>(const_cast<void*>(ResolveNative(name)));
}

// The script exception a call raised: "Namespace.Class" and message; "none" when it raised nothing.
struct RaisedException
{
    std::string className;
    std::string message;
};

template<class Call>
RaisedException CatchScriptException(Call&& call)
{
    try
    {
        std::forward<Call>(call)();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        System::Exception* exception = thrown.GetException();
        const corvane::String* message = exception->get_Message();
        return {std::string(exception->GetClass().GetNamespace()) + "." + exception->GetClass().GetName(),
                message != nullptr ? message->ToUtf8() : std::string()};
    }
    return {"none", ""};
}

// A new manager of the class in its slot for the scope; the slot's previous manager comes back
// after it.
template<class T>
class ManagerInSlot
{
public:
    explicit ManagerInSlot(int slot)
        : m_Slot(slot),
          m_Previous(GetManagerInSlotIfAny(slot)),
          m_Manager(
              static_cast<T*>(ClassRegistry::Produce(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)))
    {
        m_Manager->Reset();
        SetManagerInSlot(m_Slot, m_Manager);
    }
    ~ManagerInSlot()
    {
        SetManagerInSlot(m_Slot, m_Previous);
        DeleteObjectImmediately(m_Manager);
    }
    ManagerInSlot(const ManagerInSlot&) = delete;
    ManagerInSlot& operator=(const ManagerInSlot&) = delete;
    T* operator->() { return m_Manager; }
    T& operator*() { return *m_Manager; }

private:
    int m_Slot;
    Object* m_Previous;
    T* m_Manager;
};

// Natives over engine objects: a loaded script manager, the scene graph started, and engine
// exceptions raised from the test assembly; the roots made here are destroyed with their children.
class ObjectNativesTest : public ScriptManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform, under the parent when one is given.
    Kestrum::GameObject& NewGameObject(const char* name, Kestrum::GameObject* parent = nullptr, bool active = true);
    static Transform& TransformOf(Kestrum::GameObject& gameObject);
    // The object's script wrapper, made on first use.
    static ScriptingObjectPtr Wrap(Object& object);

    std::vector<int32_t> m_Roots;
};
}
