#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Color.h"

// The colours a selectable's target graphic takes in each state, the multiplier they are
// brightened by and how long a change fades.
struct StateColorSet
{
    CORVANE_VALUE_TYPE(StateColorSet)

    KestrumEngine::Color get_normalColor() const { return m_NormalColor; }
    void set_normalColor(KestrumEngine::Color value) { m_NormalColor = value; }
    KestrumEngine::Color get_highlightedColor() const { return m_HighlightedColor; }
    void set_highlightedColor(KestrumEngine::Color value) { m_HighlightedColor = value; }
    KestrumEngine::Color get_pressedColor() const { return m_PressedColor; }
    void set_pressedColor(KestrumEngine::Color value) { m_PressedColor = value; }
    KestrumEngine::Color get_disabledColor() const { return m_DisabledColor; }
    void set_disabledColor(KestrumEngine::Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() const { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() const { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }

    // White, a light grey when highlighted, grey when pressed, half-transparent grey when disabled.
    static StateColorSet get_defaultColorBlock();
    // Colours by the engine's colour equality, the two numbers exactly.
    bool Equals(const StateColorSet& other) const;
    // False unless the object is a boxed colour set that compares equal.
    bool Equals(corvane::Object* other) const;
    int32_t GetHashCode() const;

    KestrumEngine::Color m_NormalColor;
    KestrumEngine::Color m_HighlightedColor;
    KestrumEngine::Color m_PressedColor;
    KestrumEngine::Color m_DisabledColor;
    float m_ColorMultiplier;
    float m_FadeDuration;
};

inline bool operator==(const StateColorSet& a, const StateColorSet& b)
{
    return a.Equals(b);
}
inline bool operator!=(const StateColorSet& a, const StateColorSet& b)
{
    return !a.Equals(b);
}
