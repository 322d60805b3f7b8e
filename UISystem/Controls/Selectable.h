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
namespace KestrumEngine
{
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
    // Animator triggers: shown once the animator exists; until then nothing changes.
    Animation = 3,
};
CORVANE_DECLARE_ENUM(SelectionTransition)

// The base of interactive controls: interactable unless it or a canvas group above forbids it,
// pressed, highlighted or normal by the pointer and the selection, and shown by tinting its target
// graphic or swapping its image's sprite. Every enabled selectable is listed, so that a move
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

    void ReceiveMove(AxisEventRecord* eventData);
    void ReceivePointerDown(PointerEventRecord* eventData);
    void ReceivePointerUp(PointerEventRecord* eventData);
    void ReceivePointerEnter(PointerEventRecord* eventData);
    void ReceivePointerExit(PointerEventRecord* eventData);
    void ReceiveSelect(BaseEventRecord* eventData);
    void ReceiveDeselect(BaseEventRecord* eventData);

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
    Selectable* NeighbourToward(Selectable* named, NavigationMode axis, KestrumEngine::Vector3 direction);
};
