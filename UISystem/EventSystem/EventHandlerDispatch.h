#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"

// Delivery of one UI event to the handler components of a game object.

// The base of every event-handler interface.
struct IEventHandler
{
    CORVANE_INTERFACE(IEventHandler)
};

// A handler as C++ code holds it: a pointer to its class, or an object for an interface.
template<class T>
using HandlerPointer = KestrumEngine::ScriptReference<T>;

// What an event does to one handler of kind T with the event's data.
template<class T>
using HandlerCallback = void (*)(HandlerPointer<T> handler, corvane::Object* eventData);

using HandlerList = System::Collections::Generic::List<corvane::Object*>;

class EventHandlerDispatch
{
public:
    // A T that is not a behaviour, or a behaviour that is active and enabled.
    template<class T>
    static bool IsHandlerEligible(KestrumEngine::Component* component)
    {
        return IsEligible(component, corvane::ClassOf<T>());
    }

    // Appends the game object's eligible T components in component order; a destroyed or inactive
    // object adds none. A null list raises the argument exception.
    template<class T>
    static void CollectHandlers(KestrumEngine::GameObject* gameObject, HandlerList* results)
    {
        Collect(gameObject, results, corvane::ClassOf<T>());
    }

    // Calls the callback for each handler of kind T; an exception of one handler is logged and the
    // others still run. True when there was a handler.
    template<class T>
    static bool Execute(KestrumEngine::GameObject* gameObject, corvane::Object* eventData, HandlerCallback<T> callback)
    {
        HandlerList* handlers = HandlerList::New();
        CollectHandlers<T>(gameObject, handlers);
        for (int32_t i = 0; i < handlers->get_Count(); ++i)
        {
            corvane::Object* handler = handlers->get_Item(i);
            RunGuarded([&] { callback(static_cast<HandlerPointer<T>>(handler), eventData); });
        }
        return handlers->get_Count() > 0;
    }

    // Whether the game object has a handler of kind T.
    template<class T>
    static bool CanHandle(KestrumEngine::GameObject* gameObject)
    {
        HandlerList* handlers = HandlerList::New();
        CollectHandlers<T>(gameObject, handlers);
        return handlers->get_Count() > 0;
    }

private:
    static bool IsEligible(KestrumEngine::Component* component, const corvane::Class& handlerClass);
    static void Collect(KestrumEngine::GameObject* gameObject, HandlerList* results,
                        const corvane::Class& handlerClass);
    // Runs the call; a script exception it raises is logged, not passed on.
    template<class Call>
    static void RunGuarded(Call call)
    {
        try
        {
            call();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            LogHandlerException(thrown);
        }
    }
    static void LogHandlerException(const corvane::ScriptThrow& thrown);
};
