#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitTweener;
class PanelVisibility;
class Text;

// The base of the game's on-screen numbers: every frame the derived label advances its value and
// its text is written into the label, unless a start delay runs or some code holds a blocker. It
// also carries a punch played when the value changes, a panel shown on demand and hidden a moment
// after the display finished, and a duration callers may override.
class ValueLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ValueLabel, KestrumEngine::CorvaneBehaviour)

public:
    using BlockerSet = System::Collections::Generic::HashSet<corvane::String*>;

    // The text to show, one frame's step of the shown value, and the final state at once.
    virtual corvane::String* GetText() = 0;
    virtual void Tick() = 0;
    virtual void Refresh() = 0;

    void Update();
    void OnEnable();
    // Derived labels call it from theirs.
    void OnDisable();

    KestrumEngine::Object* get_Target() { return target; }
    float get_Duration() { return durationOverride >= 0.0f ? durationOverride : duration; }
    void set_DurationOverride(float seconds) { durationOverride = seconds; }
    void ClearDurationOverride() { durationOverride = -1.0f; }
    bool AddBlocker(corvane::String* key);
    void RemoveBlocker(corvane::String* key);
    void StartDelay(float seconds);
    void ClearDelay();
    void PlayPunch();
    void Show();
    // Marks the display finished; with a panel on an active object, hides it after the hide delay.
    void Finish();
    bool get_IsFinished() { return finished; }
    void set_IsFinished(bool value) { finished = value; }
    void ResetFinished() { finished = false; }

    ::Text* label = nullptr;
    KestrumEngine::Object* target = nullptr;
    float duration = 1.5f;
    KitTweener* punch = nullptr;
    bool usesPanel = false;
    bool refreshOnEnable = false;
    PanelVisibility* panel = nullptr;
    float hideDelay = 1.0f;
    BlockerSet* blockers = BlockerSet::New();
    float durationOverride = -1.0f;
    bool delayActive = false;
    float delayRemaining = 0.0f;
    bool finished = false;

private:
    corvane::Enumerator HidePanelLater();
};
