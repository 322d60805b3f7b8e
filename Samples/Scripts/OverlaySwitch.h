#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The kit drivers sample's switch: a press turns the program-wide overlay flag over, which every
// active canvas group visibility follows, and logs the flag ("OverlaySwitch: overlays hidden").
class OverlaySwitch : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OverlaySwitch, KestrumEngine::CorvaneBehaviour)

    void Toggle();
};
}
