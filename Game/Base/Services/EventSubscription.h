#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// Joining and leaving the game's class-wide events. A handler kept by its subscriber is what the
// subscriber removes again, so a released object leaves nothing on an event that outlives it.
namespace EventSubscription
{
// Adds the handler to the event.
template<class Event>
void Connect(Event*& event, System::MulticastDelegate* handler)
{
    event = static_cast<Event*>(System::MulticastDelegate::Combine(event, handler));
}

// Removes the handler from the event; the caller keeps it to add again.
template<class Event>
void Leave(Event*& event, System::MulticastDelegate* handler)
{
    event = static_cast<Event*>(System::MulticastDelegate::Remove(event, handler));
}

// Removes the handler from the event and forgets it; a forgotten handler removes nothing.
template<class Event>
void Disconnect(Event*& event, System::MulticastDelegate*& handler)
{
    if (handler == nullptr)
        return;
    event = static_cast<Event*>(System::MulticastDelegate::Remove(event, handler));
    handler = nullptr;
}

// A handler of the event's class that calls the subscriber's registered method.
template<class Owner>
System::MulticastDelegate* HandlerOf(const corvane::Class& eventClass, Owner* owner, const char* method, int arguments)
{
    return System::MulticastDelegate::New(eventClass, owner, *corvane::ClassOf<Owner>().FindMethod(method, arguments));
}
}
