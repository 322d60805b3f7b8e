#include "WidgetKit/Input/UICameraCallbacks.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Vector2;

void ObjectCallback::Invoke(GameObject* object)
{
    void* arguments[] = {object};
    InvokeInto(arguments, nullptr);
}

void ObjectFlagCallback::Invoke(GameObject* object, bool state)
{
    void* arguments[] = {object, &state};
    InvokeInto(arguments, nullptr);
}

void ObjectFloatCallback::Invoke(GameObject* object, float value)
{
    void* arguments[] = {object, &value};
    InvokeInto(arguments, nullptr);
}

void ObjectVectorCallback::Invoke(GameObject* object, Vector2 value)
{
    void* arguments[] = {object, &value};
    InvokeInto(arguments, nullptr);
}

void ObjectPairCallback::Invoke(GameObject* object, GameObject* other)
{
    void* arguments[] = {object, other};
    InvokeInto(arguments, nullptr);
}

void ObjectKeyCallback::Invoke(GameObject* object, int32_t key)
{
    void* arguments[] = {object, &key};
    InvokeInto(arguments, nullptr);
}

void MoveCallback::Invoke(Vector2 delta)
{
    void* arguments[] = {&delta};
    InvokeInto(arguments, nullptr);
}

void SimpleCallback::Invoke()
{
    InvokeInto(nullptr, nullptr);
}

CORVANE_DEFINE_CLASS(ObjectCallback, WidgetKitAssembly, "", "ObjectCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(GameObject*)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectFlagCallback, WidgetKitAssembly, "", "ObjectFlagCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectFloatCallback, WidgetKitAssembly, "", "ObjectFloatCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, float)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectVectorCallback, WidgetKitAssembly, "", "ObjectVectorCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, Vector2)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectPairCallback, WidgetKitAssembly, "", "ObjectPairCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, GameObject*)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectKeyCallback, WidgetKitAssembly, "", "ObjectKeyCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(GameObject*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(MoveCallback, WidgetKitAssembly, "", "MoveCallback", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(Vector2)>("Invoke"))
CORVANE_DEFINE_CLASS(SimpleCallback, WidgetKitAssembly, "", "SimpleCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
