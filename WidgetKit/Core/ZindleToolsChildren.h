/*
 * Builds typed children and calls methods by name on typed components; callers include these
 * template bodies to instantiate them. Creation runs in layers: AddWidgetChild chooses a depth,
 * CreateChildWith makes and names the object and adds the component, and then the size and depth
 * are set. Invocation is layered too, with InvokeInHierarchy applying InvokeOnComponents to one
 * object after another.
 */
#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"

template<class T>
corvane::String* ZindleTools::ShortTypeName()
{
    return ShortTypeName(corvane::ClassOf<T>());
}

template<class T>
T* ZindleTools::CreateChildWith(KestrumEngine::GameObject* parent)
{
    return CreateChildWith<T>(parent, false);
}

template<class T>
T* ZindleTools::CreateChildWith(KestrumEngine::GameObject* parent, bool)
{
    KestrumEngine::GameObject* child = CreateChild(parent);
    child->set_name(ShortTypeName<T>());
    return child->template AddComponent<T>();
}

template<class T>
T* ZindleTools::AddWidgetChild(KestrumEngine::GameObject* parent)
{
    // Taken before the child exists, so the new widget is not counted.
    return AddWidgetChild<T>(parent, NextWidgetDepth(parent));
}

// T must offer set_width, set_height and set_drawDepth. The depth is used as given, so it may
// equal that of a sibling.
template<class T>
T* ZindleTools::AddWidgetChild(KestrumEngine::GameObject* parent, int32_t depth)
{
    T* widget = CreateChildWith<T>(parent);
    if (!KitAlive(widget))
        return nullptr;
    widget->set_width(100);
    widget->set_height(100);
    widget->set_drawDepth(depth);
    return widget;
}

template<class T>
T* ZindleTools::ComponentOf(KestrumEngine::Component* component)
{
    return KitAlive(component) ? component->template GetComponent<T>() : nullptr;
}

template<class T>
void ZindleTools::InvokeOnComponents(KestrumEngine::GameObject* object, corvane::String* methodName)
{
    // The list is fetched once, before the first call, so a component added by one of these calls
    // is not called itself.
    corvane::Array<T*>* components = corvane::Required(object).template GetComponents<T>();
    for (size_t i = 0; i < components->GetLength(); ++i)
        InvokeParameterless((*components)[i], methodName);
}

template<class T>
void ZindleTools::InvokeInHierarchy(KestrumEngine::GameObject* object, corvane::String* methodName)
{
    InvokeOnComponents<T>(object, methodName);
    KestrumEngine::Transform* transform = object->get_transform();
    // Counted after the object's own calls, so children they add are visited too. The child list
    // must then stay unchanged while the loop runs.
    const int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        InvokeInHierarchy<T>(transform->GetChild(i)->get_gameObject(), methodName);
}
