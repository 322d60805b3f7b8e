#pragma once

#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
namespace detail
{
[[noreturn]] void RaiseInvalidHandlerCast();
}

// The handlers of a static event after a combine or remove: a chain of another delegate class
// raises System.InvalidCastException, so the caller's event keeps its old chain.
template<class Handler>
Handler* AsHandlerChain(System::MulticastDelegate* chain)
{
    if (chain != nullptr && &chain->GetClass() != &corvane::ClassOf<Handler>())
        detail::RaiseInvalidHandlerCast();
    return static_cast<Handler*>(chain);
}

template<class Handler>
void AddHandler(Handler*& event, System::MulticastDelegate* handler)
{
    event = AsHandlerChain<Handler>(System::MulticastDelegate::Combine(event, handler));
}

template<class Handler>
void RemoveHandler(Handler*& event, System::MulticastDelegate* handler)
{
    event = AsHandlerChain<Handler>(System::MulticastDelegate::Remove(event, handler));
}
}
