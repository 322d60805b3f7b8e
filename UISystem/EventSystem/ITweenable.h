#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// What the tween driver runs: ApplyProgress(float), ignoreTimeScale, duration and HasTarget (a
// tween nobody listens to is not run). Implemented by the colour and float tweens.
struct ITweenable
{
    CORVANE_INTERFACE(ITweenable)
};
