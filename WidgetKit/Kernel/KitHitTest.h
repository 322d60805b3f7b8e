#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector3.h"

// A widget's own say in picking: (world point) -> whether the widget may be picked there.
class KitHitTest : public System::MulticastDelegate
{
    CORVANE_CLASS(KitHitTest, System::MulticastDelegate)
    bool Invoke(KestrumEngine::Vector3 worldPoint);
};
