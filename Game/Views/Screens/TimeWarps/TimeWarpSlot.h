#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ClaimCounter;
class Selectable;
class Text;
class TimeWarpDef;
namespace KestrumEngine
{
class GameObject;
namespace UI
{
class Image;
}
}

// Takes (the selected object, whether it is selected, the object it belongs to).
class TimeWarpSlotSelected : public System::MulticastDelegate
{
    CORVANE_CLASS(TimeWarpSlotSelected, System::MulticastDelegate)
    void Invoke(corvane::Object* selected, bool isSelected, corvane::Object* owner);
};

// One time warp of a list: its icon, name and count, and a button that opens the time warp screen
// for it while the warp can still be used. It refreshes whenever a warp's use count changes.
class TimeWarpSlot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TimeWarpSlot, KestrumEngine::CorvaneBehaviour)

public:
    void Setup(TimeWarpDef* warp);
    void OnEnable();
    void OnDisable();
    void OnUsesChanged(ClaimCounter* counter);
    void Refresh();
    void OnClick();
    static void RaiseSelected(corvane::Object* selected, bool isSelected, corvane::Object* owner);

    // The count the slot and the screen show: the warp's price, none for a free one.
    static int32_t CountOf(TimeWarpDef* warp);
    // The count in decimal, the empty-count text for none.
    static corvane::String* CountText(TimeWarpDef* warp);

    static constexpr char kEmptyCountKey[] = "timewarp.count.empty";
    static inline TimeWarpSlotSelected* Selected = nullptr;

    KestrumEngine::UI::Image* image = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* countLabel = nullptr;
    Selectable* button = nullptr;
    KestrumEngine::GameObject* usedUpMarker = nullptr;
    TimeWarpDef* entry = nullptr;

private:
    System::MulticastDelegate* changedHandler = nullptr;
};
