#pragma once

#include "Game/Views/TapLoop/ValueLabel.h"

// The damage of one tap, written with the game's unit suffixes where the tap landed. It fades out
// over the label's duration and is finished once it has.
class TapDamageLabel : public ValueLabel
{
    CORVANE_CLASS(TapDamageLabel, ValueLabel)

public:
    // Starts the display of a new hit: fully opaque, its text formatted once.
    void ShowDamage(double damage);
    // The shown opacity after `age` seconds of a display lasting `length`.
    static float OpacityAt(float age, float length);

    corvane::String* GetText() override { return text; }
    void Tick() override;
    void Refresh() override;
    void OnDisable() { ValueLabel::OnDisable(); }

    double damage = 0.0;
    float age = 0.0f;
    corvane::String* text = nullptr;

private:
    void ShowOpacity(float opacity);
};
