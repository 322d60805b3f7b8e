#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
// The twin of a canvas group: the alpha faded into every element below it.
class CanvasGroup : public Behaviour
{
    CORVANE_CLASS(CanvasGroup, Behaviour)
    float get_alpha();
    void set_alpha(float value);
};
}
