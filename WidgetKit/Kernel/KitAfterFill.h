#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

class KitWidget;

// Run after a widget filled its geometry: (widget, index of the first vertex it added, positions,
// uvs, colours), so that a caller can change what the fill produced before the panel batches it.
class KitAfterFill : public System::MulticastDelegate
{
    CORVANE_CLASS(KitAfterFill, System::MulticastDelegate)
    void Invoke(KitWidget* widget, int32_t firstIndex, KitGrowableList<KestrumEngine::Vector3>* positions,
                KitGrowableList<KestrumEngine::Vector2>* uvs, KitGrowableList<KestrumEngine::Color32>* colours);
};
