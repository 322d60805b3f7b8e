#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Tweens/KitTweener.h"

#include <string>

template<class T>
T* KitTweener::Begin(KestrumEngine::GameObject* target, float duration)
{
    if (!KitAlive(target))
        return nullptr;
    T* tween = target->GetComponent<T>();
    // Tweens a designer set up in other groups are left alone.
    if (KitAlive(tween) && tween->groupId != 0)
    {
        tween = nullptr;
        for (T* candidate : *target->GetComponents<T>())
        {
            if (KitAlive(candidate) && candidate->groupId == 0)
            {
                tween = candidate;
                break;
            }
        }
    }
    if (!KitAlive(tween))
    {
        tween = target->AddComponent<T>();
        if (!KitAlive(tween))
        {
            const std::string text = std::string("Could not add a tween of type ") + corvane::ClassOf<T>().GetName() +
                                     " to " + ZindleTools::HierarchyPath(target)->ToUtf8();
            KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()), target);
            return nullptr;
        }
    }
    tween->ResetForBegin(duration);
    tween->set_enabled(true);
    return tween;
}

// Not clamped: a curve that overshoots carries the value past the end.
inline float BlendUnclamped(float start, float end, float factor)
{
    return start * (1.0f - factor) + end * factor;
}

inline KestrumEngine::Vector3 BlendUnclamped(KestrumEngine::Vector3 start, KestrumEngine::Vector3 end, float factor)
{
    return start * (1.0f - factor) + end * factor;
}

// A tween started without a duration puts its target at the end at once and stays disabled.
inline void FinishIfInstant(KitTweener* tween, float duration)
{
    if (duration > 0.0f)
        return;
    tween->Sample(1.0f, true);
    tween->set_enabled(false);
}

// The start every tween kind shares: the group-0 tween of kind T from the target's current value
// towards the end value; a duration of 0 or less puts the target at the end at once and leaves the
// tween disabled.
template<class T, class V>
T* BeginTowards(KestrumEngine::GameObject* target, float duration, V end)
{
    T* tween = KitTweener::Begin<T>(target, duration);
    if (tween == nullptr)
        return nullptr;
    tween->startValue = tween->get_value();
    tween->endValue = end;
    FinishIfInstant(tween, duration);
    return tween;
}
