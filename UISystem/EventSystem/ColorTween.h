#pragma once

#include "ScriptAPI/Events/ScriptEvent.h"
#include "ScriptAPI/Math/Color.h"
#include "UISystem/EventSystem/ITweenable.h"

#include <cstdint>

// A change of colour from a start to a target colour over a duration, on all channels, the colour
// channels only or alpha only. The driver feeds it each frame's progress.

enum class ColorTweenChannels : int32_t
{
    All = 0,
    RGB = 1,   // alpha stays at the start alpha
    Alpha = 2, // red, green and blue stay at the start values
};
CORVANE_DECLARE_ENUM(ColorTweenChannels)

// The listeners of a colour tween's current colour.
class ColorTweenEvent : public KestrumEngine::ScriptEvent<KestrumEngine::Color>
{
    CORVANE_CLASS(ColorTweenEvent, KestrumEngine::ScriptEvent<KestrumEngine::Color>)
    static ColorTweenEvent* New();
};

struct ColorTween
{
    CORVANE_VALUE_TYPE(ColorTween)
    using Listener = KestrumEngine::ScriptEventCallback<KestrumEngine::Color>;

    KestrumEngine::Color get_startColor() const { return m_StartColor; }
    void set_startColor(KestrumEngine::Color value) { m_StartColor = value; }
    KestrumEngine::Color get_targetColor() const { return m_TargetColor; }
    void set_targetColor(KestrumEngine::Color value) { m_TargetColor = value; }
    ColorTweenChannels get_tweenMode() const { return m_TweenMode; }
    void set_tweenMode(ColorTweenChannels value) { m_TweenMode = value; }
    float get_duration() const { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    // Delivers the colour at the progress, clamped to [0, 1], to the listeners; nothing without any.
    void ApplyProgress(float progress);
    void AddChangeListener(Listener* callback);
    bool HasTarget() const { return m_Target != nullptr; }

    ColorTweenEvent* m_Target;
    KestrumEngine::Color m_StartColor;
    KestrumEngine::Color m_TargetColor;
    ColorTweenChannels m_TweenMode;
    float m_Duration;
    bool m_IgnoreTimeScale;
};
