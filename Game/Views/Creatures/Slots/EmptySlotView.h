#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Button;
namespace KestrumEngine
{
template<class... Args>
class ScriptEventCallback;
}

// A free slot: its button starts the choice of an entry, while there is one to choose.
class EmptySlotView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EmptySlotView, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Refresh(); }
    void AddClickListener(KestrumEngine::ScriptEventCallback<>* callback);
    // Interactable while some entry waits for a slot.
    void Refresh();

    ::Button* button = nullptr;
};
