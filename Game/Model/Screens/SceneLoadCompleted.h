#pragma once

#include "Platform/Corvane/System/Delegate.h"

// Takes (whether the scene was loaded: false when the request was refused or the load failed).
class SceneLoadCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(SceneLoadCompleted, System::MulticastDelegate)
    void Invoke(bool loaded);
};
