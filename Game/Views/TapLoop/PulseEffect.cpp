/*
 * Makes an object's scale beat for a set time: Start notes the rest scale and resets the clock,
 * Update advances it and passes a swell from 0 to 1 to SetSwell, which scales from rest.
 */
#include "Game/Views/TapLoop/PulseEffect.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>
#include <numbers>

void PulseEffect::Start(float seconds)
{
    // A restart in mid-pulse keeps the first rest scale; reading the swollen one would leave the
    // object bigger for good.
    if (!running)
        restScale = get_transform()->get_localScale();
    running = true;
    duration = seconds;
    elapsed = 0.0f;
}

void PulseEffect::Update()
{
    if (!running)
        return;
    elapsed += KestrumEngine::Time::get_deltaTime();
    if (elapsed >= duration)
    {
        running = false;
        SetSwell(0.0f);
        return;
    }
    // At 0.25 s the sine is 1 and the scale 1.15 times rest; at 0.5 s it is back at rest.
    SetSwell(std::fabs(std::sin(std::numbers::pi_v<float> * kBeatsPerSecond * elapsed)));
}

void PulseEffect::SetSwell(float amount)
{
    get_transform()->set_localScale(restScale * (1.0f + kGrowth * amount));
}

// Start takes the duration, so it is not listed: the engine's start message takes no arguments.
CORVANE_DEFINE_CLASS(PulseEffect, GameAssembly, "", "PulseEffect", corvane::kClassPublic,
                     CORVANE_FIELD(running, corvane::kFieldPublic), CORVANE_FIELD(duration, corvane::kFieldPublic),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(restScale, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
