#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class TeaserConfig;
class TeaserSlot;
class TeaserView;
namespace KestrumEngine
{
class Transform;
}

// Takes (the slot whose view was pressed, the kind or result the view reported).
class TeaserSlotClicked : public System::MulticastDelegate
{
    CORVANE_CLASS(TeaserSlotClicked, System::MulticastDelegate)
    void Invoke(TeaserSlot* slot, int32_t kind);
};

// A place on a screen that shows one teaser view while enabled, chosen when it is enabled, and
// passes on presses of its own view only.
class TeaserSlot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TeaserSlot, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    bool HasTeaser();
    void Refresh();
    void Despawn();
    void OnViewClicked(TeaserView* view, int32_t kind);

    static inline TeaserSlotClicked* Clicked = nullptr;

    KestrumEngine::Transform* parent = nullptr;
    TeaserConfig* config = nullptr;
    TeaserView* spawned = nullptr;

private:
    System::MulticastDelegate* clickedHandler = nullptr;
};
