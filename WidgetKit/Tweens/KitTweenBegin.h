#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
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
