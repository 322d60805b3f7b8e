#pragma once

#include "EngineApiFixture.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Interfaces.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Script classes the behaviour, coroutine and message tests run, in "ScriptingTests.dll". Their
// methods record "<Class>.<Method> <where>" into ScriptEvents(), where being the fake loop's phase.
namespace BehaviourTestScripts
{
std::vector<std::string>& ScriptEvents();
void Record(const char* who, const char* what);
// Events of one class, in order.
std::vector<std::string> EventsOf(const std::string& who);
// Runs inside a recorded call of the named method ("Update", "Awake"...), once, then clears itself.
void SetHook(const std::string& method, std::function<void()> hook);
void ClearHooks();

// A method whose declared result is IEnumerator, so that the engine may run it as a coroutine.
template<auto Function>
corvane::detail::MethodItem EnumeratorMethod(const char* name)
{
    corvane::detail::MethodItem item = corvane::detail::MakeMethod<Function>(name);
    item.method.returnType = corvane::TypeReference{&corvane::ClassOf<System::Collections::IEnumerator>, false};
    return item;
}

// Every life-cycle method, recorded.
class RecordingScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(RecordingScript, EngineApiFixture::CorvaneBehaviour)
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void OnDisable();
    void OnDestroy();
};

// Its Awake raises.
class ThrowingAwakeScript : public RecordingScript
{
    CORVANE_CLASS(ThrowingAwakeScript, RecordingScript)
    void Awake();
};

// An asset script.
class AssetScript : public EngineApiFixture::ScriptableObject
{
    CORVANE_CLASS(AssetScript, EngineApiFixture::ScriptableObject)
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
};

// Yields the listed values one per step, recording "step <n>" for each step it runs.
class StepEnumerator : public corvane::Object
{
    CORVANE_CLASS(StepEnumerator, corvane::Object)
    static StepEnumerator* New(const char* label, std::initializer_list<corvane::Object*> values);
    bool MoveNext();
    corvane::Object* get_Current() { return m_Current; }
    void Reset() {}

    corvane::String* m_Label = nullptr;
    corvane::Array<corvane::Object*>* m_Values = nullptr;
    corvane::Object* m_Current = nullptr;
    int32_t m_Index = 0;
};

// Start is a coroutine: it yields what s_StartValues makes.
class CoroutineScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(CoroutineScript, EngineApiFixture::CorvaneBehaviour)
    corvane::Object* Start();
    corvane::Object* Named();
    void Update();
    static inline std::function<corvane::Object*()> s_MakeStart;
};

// Signature cases of the cache.
class UpdateWithParameter : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(UpdateWithParameter, EngineApiFixture::CorvaneBehaviour)
    void Update(int32_t) {}
};
class AwakeCoroutine : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(AwakeCoroutine, EngineApiFixture::CorvaneBehaviour)
    corvane::Object* Awake() { return nullptr; }
};
class StaticUpdate : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(StaticUpdate, EngineApiFixture::CorvaneBehaviour)
    static void Update() {}
};
class BaseWithEnable : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(BaseWithEnable, EngineApiFixture::CorvaneBehaviour)
    void OnEnable() {}
};
class DerivedHidingEnable : public BaseWithEnable
{
    CORVANE_CLASS(DerivedHidingEnable, BaseWithEnable)
    void OnEnable() {}
};
class AbstractScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(AbstractScript, EngineApiFixture::CorvaneBehaviour)
};
class GenericScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(GenericScript, EngineApiFixture::CorvaneBehaviour)
};
class NotAScript : public corvane::Object
{
    CORVANE_CLASS(NotAScript, corvane::Object)
};
class CollisionWithInt : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(CollisionWithInt, EngineApiFixture::CorvaneBehaviour)
    void OnCollisionEnter(int32_t) {}
    void OnTriggerEnter(corvane::Object*) {}
};
class CollisionWithCollision : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(CollisionWithCollision, EngineApiFixture::CorvaneBehaviour)
    void OnCollisionEnter(EngineApiFixture::Collision*) {}
    void OnTriggerStay(corvane::Object*) {}
};

// Targets of calls by name: the argument each received, as text.
class ByNameScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ByNameScript, EngineApiFixture::CorvaneBehaviour)
    void TakesDouble(double value);
    void TakesInt(int32_t value);
    void TakesFloat(float value);
    void TakesString(corvane::String* value);
    void TakesObject(corvane::Object* value);
    void TakesNothing();
    void TakesTwo(int32_t, int32_t) {}
    // A message without the enabled-only option, and one with it.
    void OnTransformParentChanged();
    void OnLevelWasLoaded(int32_t level);
    static inline std::string s_Received;
};
}

namespace BehaviourTestScripts
{
// Serialized fields that a saved behaviour carries.
class SavedFieldsScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(SavedFieldsScript, EngineApiFixture::CorvaneBehaviour)
    int32_t count = 0;
    corvane::String* title = nullptr;
    corvane::Array<float>* weights = nullptr;
};

// Two behaviour classes whose cache keys hash alike; their Update methods differ.
class Clash126a5 : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Clash126a5, EngineApiFixture::CorvaneBehaviour)
    void Update() {}
};
class Clash311b6 : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(Clash311b6, EngineApiFixture::CorvaneBehaviour)
    void FixedUpdate() {}
};
}
