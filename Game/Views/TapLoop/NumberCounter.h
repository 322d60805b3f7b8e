#pragma once

#include "Game/Views/TapLoop/ValueLabel.h"

namespace KestrumEngine
{
class AnimationCurve;
}

// An on-screen number that does not jump: when its target changes it rolls from the value shown
// to the new one over the label's duration along an ease-in-out curve, then punches its label
// once. The target is the wallet's coin amount unless a derived counter says otherwise.
class NumberCounter : public ValueLabel
{
    CORVANE_CLASS(NumberCounter, ValueLabel)

public:
    virtual double GetTarget();
    corvane::String* GetText() override;
    // Shows v at once: no roll, no punch.
    void SetValue(double v);
    void Snap() { SetValue(GetTarget()); }
    // The final state at once, its text formatted again.
    void Refresh() override;
    double Lerp(double from, double to, float t);
    void Tick() override;
    void OnDisable() { ValueLabel::OnDisable(); }

    static constexpr char kTextFormat[] = "0.##";

    KestrumEngine::AnimationCurve* curve = NewEaseInOut();
    double fromValue = 0.0;
    double targetValue = 0.0;
    double shownValue = 0.0;
    float elapsed = 0.0f;
    float rollTime = 0.0f;
    bool changed = false;
    // The value cachedText was made for; -1 for none.
    double formattedValue = -1.0;
    corvane::String* cachedText = nullptr;

protected:
    // The text of a shown value; formatted only when the shown value changed.
    virtual corvane::String* FormatValue(double value);

private:
    static KestrumEngine::AnimationCurve* NewEaseInOut();
};
