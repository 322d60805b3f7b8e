#pragma once

#include "UISystem/Controls/StateColorSet.h"
#include "UISystem/EventSystem/UIComponentBase.h"

class BaseEventRecord;
class Graphic;
class PointerEventRecord;

// The look a selectable shows.
enum class SelectionState : int32_t
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
};
CORVANE_DECLARE_ENUM(SelectionState)

// The base of interactive controls: interactable unless it or a canvas group above forbids it,
// pressed, highlighted or normal by the pointer and selection, and shown by tinting its target
// graphic with the colour of its state.
class Selectable : public UIComponentBase
{
    CORVANE_CLASS(Selectable, UIComponentBase)

    bool get_interactable() { return m_Interactable; }
    void set_interactable(bool value);
    StateColorSet get_colors() { return m_Colors; }
    void set_colors(StateColorSet value);
    Graphic* get_targetGraphic() { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    SelectionState get_currentSelectionState() { return m_CurrentSelectionState; }

    // Interactable, and allowed by every canvas group above up to one that ignores its parents.
    virtual bool IsInteractable();
    // Tints the target graphic with the state's colour, at once or over the fade duration.
    virtual void DoStateTransition(SelectionState state, bool instant);

    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnDidApplyAnimationProperties() override;

    void ReceivePointerDown(PointerEventRecord* eventData);
    void ReceivePointerUp(PointerEventRecord* eventData);
    void ReceivePointerEnter(PointerEventRecord* eventData);
    void ReceivePointerExit(PointerEventRecord* eventData);
    void ReceiveSelect(BaseEventRecord* eventData);
    void ReceiveDeselect(BaseEventRecord* eventData);

    StateColorSet m_Colors = StateColorSet::get_defaultColorBlock();
    bool m_Interactable = true;
    Graphic* m_TargetGraphic = nullptr;
    bool m_GroupsAllowInteraction = true;
    SelectionState m_CurrentSelectionState = SelectionState::Normal;
    bool m_PointerInside = false;
    bool m_PointerDown = false;
    bool m_HasSelection = false;

protected:
    // The state for the flags, then its look.
    void EvaluateAndTransitionToSelectionState();
    void UpdateSelectionState();
    void InstantClearState();
};
