/*
 * Compares the target of each handler in the invocation list by identity; a null event counts as
 * having no listeners.
 */
#include "Tests/Support/EventListeners.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"

namespace kestrum::test
{
bool HasListener(System::MulticastDelegate* event, corvane::Object* target)
{
    if (event == nullptr)
        return false;
    for (System::MulticastDelegate* handler : *event->GetInvocationList())
        if (handler->get_Target() == target)
            return true;
    return false;
}
}
