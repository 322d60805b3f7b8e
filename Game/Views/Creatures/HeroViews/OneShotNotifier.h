#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class OneShotNotifier;

// Takes the notifier.
class OneShotNotifierEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(OneShotNotifierEvent, System::MulticastDelegate)
    void Invoke(OneShotNotifier* notifier);
};

// Tells listeners once that its object reached the point where the scene sends it Fire.
class OneShotNotifier : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OneShotNotifier, KestrumEngine::CorvaneBehaviour)

public:
    // Raises reached the first time only.
    void Fire();

    bool fired = false;

    static inline OneShotNotifierEvent* reached = nullptr;
};
