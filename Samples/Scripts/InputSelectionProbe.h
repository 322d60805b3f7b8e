#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class InputField;

namespace Showcase
{
// Gives an input field the focus at start and, once it holds it, selects from `anchor` to
// `focus`, as a player's long press would; logs "InputSelectionProbe: selected A-B".
class InputSelectionProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(InputSelectionProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    InputField* field = nullptr;
    int32_t anchor = 0;
    int32_t focus = 0;
    bool selected = false;
};
}
