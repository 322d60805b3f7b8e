#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"

template<class T>
T* ZindleTools::CreateChildWith(KestrumEngine::GameObject* parent)
{
    KestrumEngine::GameObject* child = CreateChild(parent);
    child->set_name(corvane::String::New(corvane::ClassOf<T>().GetName()));
    return child->template AddComponent<T>();
}

template<class T>
T* ZindleTools::AddWidgetChild(KestrumEngine::GameObject* parent)
{
    // Taken before the child exists, so the new widget is not counted.
    const int32_t depth = NextWidgetDepth(parent);
    T* widget = CreateChildWith<T>(parent);
    if (!KitAlive(widget))
        return nullptr;
    widget->set_width(100);
    widget->set_height(100);
    widget->set_drawDepth(depth);
    return widget;
}
