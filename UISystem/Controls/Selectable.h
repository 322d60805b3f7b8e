#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "UISystem/Controls/Navigation.h"
#include "UISystem/Controls/SpriteState.h"
#include "UISystem/Controls/StateColorSet.h"
#include "UISystem/EventSystem/UIComponentBase.h"

class AxisEventRecord;
class BaseEventRecord;
class Graphic;
class PointerEventRecord;
class StateTriggerSet;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Animator;
class RectTransform;
class Sprite;
namespace UI
{
class Image;
}
}

// The look a selectable shows.
enum class SelectionState : int32_t
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
};
CORVANE_DECLARE_ENUM(SelectionState)

// How a selectable shows its state.
enum class SelectionTransition : int32_t
{
    None = 0,
    ColorTint = 1,
    SpriteSwap = 2,
    // A trigger of the animator on the same object.
    Animation = 3,
};
CORVANE_DECLARE_ENUM(SelectionTransition)

// The base of interactive controls: interactable unless it or a canvas group above forbids it,
// pressed, highlighted or normal by the pointer and the selection, and shown by tinting its target
// graphic, swapping its image's sprite or firing its animator's trigger. Every enabled selectable is listed, so that a move
// finds the neighbour in its direction.
class Selectable : public UIComponentBase
{
    CORVANE_CLASS(Selectable, UIComponentBase)
    using SelectableList = System::Collections::Generic::List<Selectable*>;

    Selectable();

    // Every enabled selectable, the live list itself.
    static SelectableList* get_allSelectables();

    Navigation get_navigation() { return m_Navigation; }
    void set_navigation(Navigation value);
    SelectionTransition get_transition() { return m_Transition; }
    void set_transition(SelectionTransition value);
    StateColorSet get_colors() { return m_Colors; }
    void set_colors(StateColorSet value);
    SpriteState get_spriteState() { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    StateTriggerSet* get_animationTriggers() { return m_AnimationTriggers; }
    void set_animationTriggers(StateTriggerSet* value);
    Graphic* get_targetGraphic() { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    bool get_interactable() { return m_Interactable; }
    // Turning interaction back on drops this control's selection.
    void set_interactable(bool value);
    // The target graphic when it is an image; setting it stores the graphic without a new look.
    KestrumEngine::UI::Image* get_image();
    void set_image(KestrumEngine::UI::Image* value);
    // The last state the pointer and selection gave; never disabled.
    SelectionState get_currentSelectionState() { return m_CurrentSelectionState; }
    // The animator of the same object, looked up on every call.
    KestrumEngine::Animator* get_animator();
    bool get_pointerInside() { return m_PointerInside; }
    void set_pointerInside(bool value) { m_PointerInside = value; }
    bool get_pointerHeld() { return m_PointerDown; }
    void set_pointerHeld(bool value) { m_PointerDown = value; }
    bool get_holdsSelection() { return m_HasSelection; }
    void set_holdsSelection(bool value) { m_HasSelection = value; }

    // The same members under the names the rest of the UI calls them by.
    static SelectableList* get_liveSelectables() { return get_allSelectables(); }
    Graphic* get_highlightGraphic() { return get_targetGraphic(); }
    void set_highlightGraphic(Graphic* value) { set_targetGraphic(value); }
    SelectionState get_currentState() { return m_CurrentSelectionState; }
    void TakeSelection() { Select(); }

    // Interactable, and allowed by every canvas group above up to one that ignores its parents.
    virtual bool IsInteractable();
    // Shows the state by the transition, at once or over the colour fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // The neighbours a move goes to: the named one when explicit, none when the mode leaves out
    // the axis, else the best live selectable in that direction.
    virtual Selectable* SelectableToLeft();
    virtual Selectable* SelectableToRight();
    virtual Selectable* SelectableAbove();
    virtual Selectable* SelectableBelow();
    // The interactable, navigable live selectable whose centre lies most nearly ahead in the
    // world direction and closest (dot over squared distance); ties keep the earlier one.
    Selectable* FindInDirection(KestrumEngine::Vector3 direction);
    // Makes this the event system's selected object, unless a selection change is under way.
    virtual void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override;
    void OnDidApplyAnimationProperties() override;

    // What the controls do with the events; derived controls override them.
    virtual void HandleMove(AxisEventRecord* eventData);
    // A left press selects the control when it is interactable and navigation reaches it.
    virtual void HandlePointerDown(PointerEventRecord* eventData);
    virtual void HandlePointerUp(PointerEventRecord* eventData);
    virtual void HandlePointerEnter(PointerEventRecord* eventData);
    virtual void HandlePointerExit(PointerEventRecord* eventData);
    virtual void HandleSelect(BaseEventRecord* eventData);
    virtual void HandleDeselect(BaseEventRecord* eventData);

    // The event system's deliveries.
    void ReceiveMove(AxisEventRecord* eventData) { HandleMove(eventData); }
    void ReceivePointerDown(PointerEventRecord* eventData) { HandlePointerDown(eventData); }
    void ReceivePointerUp(PointerEventRecord* eventData) { HandlePointerUp(eventData); }
    void ReceivePointerEnter(PointerEventRecord* eventData) { HandlePointerEnter(eventData); }
    void ReceivePointerExit(PointerEventRecord* eventData) { HandlePointerExit(eventData); }
    void ReceiveSelect(BaseEventRecord* eventData) { HandleSelect(eventData); }
    void ReceiveDeselect(BaseEventRecord* eventData) { HandleDeselect(eventData); }

    Navigation m_Navigation = Navigation::get_defaultNavigation();
    SelectionTransition m_Transition = SelectionTransition::ColorTint;
    StateColorSet m_Colors = StateColorSet::get_defaultColorBlock();
    SpriteState m_SpriteState{};
    StateTriggerSet* m_AnimationTriggers = nullptr;
    bool m_Interactable = true;
    Graphic* m_TargetGraphic = nullptr;
    bool m_GroupsAllowInteraction = true;
    SelectionState m_CurrentSelectionState = SelectionState::Normal;
    bool m_PointerInside = false;
    bool m_PointerDown = false;
    bool m_HasSelection = false;

    static inline SelectableList* s_List = nullptr;

    // The point on the rect's edge in the (local) direction, from its centre.
    static KestrumEngine::Vector3 EdgePointToward(KestrumEngine::RectTransform* rect, KestrumEngine::Vector2 direction);

protected:
    bool ComputePressed();
    // The older form; the event is not needed.
    bool IsPressed(BaseEventRecord*) { return ComputePressed(); }
    bool ComputeHighlighted(BaseEventRecord* eventData);
    // The state for the flags and the event, then its look.
    void RefreshState(BaseEventRecord* eventData);
    // The current state's look, disabled over it while not interactable.
    void ApplyState(bool instant);
    // The flags cleared and the normal look at once.
    void ClearStateNow();
    // Selects the target through the event record when it is there and active.
    void MoveSelectionTo(AxisEventRecord* eventData, Selectable* target);

private:
    void PropertyChanged() { ApplyState(false); }
    // No enabled canvas group above forbids interaction, up to one that ignores its parents.
    bool GroupsAllowInteraction();
    void TintTo(KestrumEngine::Color tint, bool instant);
    void ShowStateSprite(KestrumEngine::Sprite* sprite);
    // The state's trigger name; none without a trigger set.
    corvane::String* TriggerFor(SelectionState state);
    // Resets the four state triggers and sets this one, on an active animator with a controller.
    void FireStateTrigger(corvane::String* name);
    Selectable* NeighbourToward(Selectable* named, NavigationMode axis, KestrumEngine::Vector3 direction);
};
