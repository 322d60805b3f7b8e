#pragma once

#include "ScriptAPI/Events/ScriptEvent.h"
#include "UISystem/EventSystem/ITweenable.h"

// A change of a float from a start to a target value over a duration. The driver feeds it each
// frame's progress.

// The listeners of a float tween's current value.
class FloatTweenEvent : public KestrumEngine::ScriptEvent<float>
{
    CORVANE_CLASS(FloatTweenEvent, KestrumEngine::ScriptEvent<float>)
    static FloatTweenEvent* New();
};

struct FloatTween
{
    CORVANE_VALUE_TYPE(FloatTween)
    using Listener = KestrumEngine::ScriptEventCallback<float>;

    float get_startValue() const { return m_StartValue; }
    void set_startValue(float value) { m_StartValue = value; }
    float get_targetValue() const { return m_TargetValue; }
    void set_targetValue(float value) { m_TargetValue = value; }
    float get_duration() const { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    // Delivers the value at the progress, clamped to [0, 1], to the listeners; nothing without any.
    void ApplyProgress(float progress);
    void AddChangeListener(Listener* callback);
    bool HasTarget() const { return m_Target != nullptr; }

    FloatTweenEvent* m_Target;
    float m_StartValue;
    float m_TargetValue;
    float m_Duration;
    bool m_IgnoreTimeScale;
};
