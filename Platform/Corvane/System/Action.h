#pragma once

#include "Platform/Corvane/System/Delegate.h"

namespace System
{
// System.Action: a call without arguments or result.
class Action final : public MulticastDelegate
{
    CORVANE_CLASS(Action, MulticastDelegate)

    // Runs the delegate's methods in order; what one raises passes to the caller.
    void Invoke() { MulticastDelegate::InvokeInto(nullptr, nullptr); }
};
}
