#pragma once

#include "ScriptAPI/Events/ScriptEvent.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

class Graphic;
class ToggleGroup;

// The listeners of a toggle's state.
class ToggleSwitchedEvent : public KestrumEngine::ScriptEvent<bool>
{
    CORVANE_CLASS(ToggleSwitchedEvent, KestrumEngine::ScriptEvent<bool>)
    static ToggleSwitchedEvent* New();
};

// How a toggle's check mark follows its state.
enum class CheckmarkFade : int32_t
{
    Immediate = 0,
    Faded = 1,
};
CORVANE_DECLARE_ENUM(CheckmarkFade)

// An on/off control: a left click or a submit flips it, its check mark fades in or out, and its
// listeners get the new state. In a group only one member is on at a time.
class Toggle : public Selectable, public CanvasRebuildElement
{
    CORVANE_CLASS(Toggle, Selectable)

    // How long the check mark takes to fade, in unscaled seconds.
    static constexpr float kFadeSeconds = 0.1f;

    Toggle();

    bool get_switchedOn() { return m_IsOn; }
    void set_switchedOn(bool value) { SetOn(value, true); }
    void SetOn(bool value) { SetOn(value, true); }
    // Nothing when unchanged; in a group that must keep one on the last one stays on, and the
    // others are switched off (and told) before this one's listeners hear of it.
    void SetOn(bool value, bool notify);
    ToggleGroup* get_owningGroup() { return m_Group; }
    void set_owningGroup(ToggleGroup* value);
    ToggleSwitchedEvent* get_switched() { return m_OnValueChanged; }
    // Flips the state while the toggle is active and interactable.
    void Flip();
    // Left clicks only.
    virtual void HandleClick(PointerEventRecord* eventData);
    virtual void HandleSubmit(BaseEventRecord* eventData);
    void ReceivePointerClick(PointerEventRecord* eventData) { HandleClick(eventData); }
    void ReceiveSubmit(BaseEventRecord* eventData) { HandleSubmit(eventData); }

    // The rebuild element, with nothing to rebuild.
    void RunStage(CanvasRebuildStage) override {}
    KestrumEngine::Transform* get_transform() override { return Component::get_transform(); }
    void LayoutFinished() override {}
    void GraphicsFinished() override {}
    bool IsGone() override { return IsDestroyed(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // An animated check mark decides the state.
    void OnDidApplyAnimationProperties() override;

    CheckmarkFade m_CheckmarkFade = CheckmarkFade::Faded;
    Graphic* m_Checkmark = nullptr;
    ToggleGroup* m_Group = nullptr;
    ToggleSwitchedEvent* m_OnValueChanged = nullptr;
    bool m_IsOn = false;

private:
    void ShowCheckmark(bool instant);
    void JoinGroup(ToggleGroup* group, bool storeField);
};
