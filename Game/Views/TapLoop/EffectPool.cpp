/*
 * Hands out effect instances from one list and flies them along a straight line. The static
 * SpawnAt and Launch go through s_Instance, which Awake sets, and both get their instance from
 * Take. An instance's active flag is the only mark of its being in use: Fly clears it at the end
 * of a flight, while an instance from SpawnAt becomes free when something else deactivates it.
 */
#include "Game/Views/TapLoop/EffectPool.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

void EffectPool::Awake()
{
    s_Instance = this;
}

void EffectPool::OnDestroy()
{
    // A newer pool may have replaced this one in s_Instance, and its registration must survive.
    if (s_Instance == this)
        s_Instance = nullptr;
}

GameObject* EffectPool::Take(GameObject* prefab, Vector3 point)
{
    if (effects == nullptr)
        effects = EffectList::New();
    for (int32_t i = 0; i < effects->get_Count(); ++i)
    {
        PooledEffect* effect = effects->get_Item(i);
        // Entries whose instance was destroyed stay in the list but fail the second test.
        if (effect->prefab == prefab && Object::op_Implicit(effect->instance) && !effect->instance->get_activeSelf())
        {
            // Moved while still inactive, so it does not appear at the place of its last use.
            effect->instance->get_transform()->set_position(point);
            effect->instance->SetActive(true);
            return effect->instance;
        }
    }
    auto* effect = static_cast<PooledEffect*>(corvane::NewObject(corvane::ClassOf<PooledEffect>()));
    effect->prefab = prefab;
    effect->instance = KestrumEngine::StrictCast<GameObject>(
        Object::Instantiate(prefab, point, KestrumEngine::Quaternion::get_identity()));
    // A copy of an inactive prefab starts inactive and would count as free.
    effect->instance->SetActive(true);
    effects->Add(effect);
    return effect->instance;
}

bool EffectPool::SpawnAt(GameObject* prefab, Vector3 point)
{
    if (!Object::op_Implicit(s_Instance) || !Object::op_Implicit(prefab))
        return false;
    s_Instance->Take(prefab, point);
    return true;
}

bool EffectPool::Launch(GameObject* prefab, System::Action* onArrival, float launchTime, float arriveTime, Vector3 from,
                        Vector3 to)
{
    if (!Object::op_Implicit(s_Instance) || !Object::op_Implicit(prefab))
        return false;
    GameObject* instance = s_Instance->Take(prefab, from);
    s_Instance->StartCoroutine(s_Instance->Fly(instance, onArrival, launchTime, arriveTime, from, to));
    return true;
}

corvane::Enumerator EffectPool::Fly(GameObject* instance, System::Action* onArrival, float launchTime, float arriveTime,
                                    Vector3 from, Vector3 to)
{
    if (launchTime > 0.0f)
        co_yield KestrumEngine::WaitForSeconds::New(launchTime);
    // arriveTime counts from the end of the launch wait: with 0.2 and 0.5 the flight ends after
    // about 0.7 seconds. At 0.1 of 0.5 the instance is a fifth of the way. A zero arriveTime skips
    // the loop, and with it the division.
    for (float elapsed = 0.0f; elapsed < arriveTime && Object::op_Implicit(instance);)
    {
        instance->get_transform()->set_position(Vector3::Lerp(from, to, elapsed / arriveTime));
        co_yield nullptr;
        elapsed += KestrumEngine::Time::get_deltaTime();
    }
    if (Object::op_Implicit(instance))
    {
        instance->get_transform()->set_position(to);
        instance->SetActive(false);
    }
    // Runs even when the instance was destroyed in flight, and after it was put back, so the
    // callback can already take it again.
    if (onArrival != nullptr)
        onArrival->Invoke();
}

CORVANE_DEFINE_CLASS(PooledEffect, GameAssembly, "", "PooledEffect", corvane::kClassPublic,
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_FIELD(instance, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(EffectPool, GameAssembly, "", "EffectPool", corvane::kClassPublic,
                     CORVANE_FIELD(effects, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy))
