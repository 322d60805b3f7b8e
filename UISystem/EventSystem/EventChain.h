#pragma once

#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"

// Delivery of a UI event along a game object and its ancestors.

using TransformList = System::Collections::Generic::List<KestrumEngine::Transform*>;

// Clears the list, then adds the root's transform and each of its ancestors, nearest first; a null
// or destroyed root leaves the list empty.
void CollectTransformChain(KestrumEngine::GameObject* root, TransformList* list);

class EventChain
{
public:
    // The event system's shared list of the transforms of one dispatch.
    static TransformList* SharedTransformList();

    // Runs the callback on the handlers of the nearest object in the root's chain that has one;
    // that object, or null when none has.
    template<class T>
    static KestrumEngine::GameObject* DispatchAlongEventChain(KestrumEngine::GameObject* root,
                                                              corvane::Object* eventData, HandlerCallback<T> callback)
    {
        TransformList* chain = SharedTransformList();
        CollectTransformChain(root, chain);
        for (int32_t i = 0; i < chain->get_Count(); ++i)
        {
            KestrumEngine::GameObject* gameObject = chain->get_Item(i)->get_gameObject();
            if (EventHandlerDispatch::Execute<T>(gameObject, eventData, callback))
                return gameObject;
        }
        return nullptr;
    }

    // The nearest object, from the root up, that can handle events of kind T; null when none can or
    // the root is null or destroyed.
    template<class T>
    static KestrumEngine::GameObject* FindEventHandlerObject(KestrumEngine::GameObject* root)
    {
        if (KestrumEngine::Object::op_Equality(root, nullptr))
            return nullptr;
        for (KestrumEngine::Transform* transform = root->get_transform();
             !KestrumEngine::Object::op_Equality(transform, nullptr); transform = transform->get_parent())
        {
            KestrumEngine::GameObject* gameObject = transform->get_gameObject();
            if (EventHandlerDispatch::CanHandle<T>(gameObject))
                return gameObject;
        }
        return nullptr;
    }

private:
    static inline TransformList* s_SharedTransformList = nullptr;
};
