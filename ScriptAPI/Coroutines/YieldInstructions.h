#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

// The values a coroutine yields to tell the engine when to step it next. The engine knows them by
// their exact class; subclasses get no special treatment.
namespace KestrumEngine
{
class CoroutineYield : public corvane::Object
{
    CORVANE_CLASS(CoroutineYield, corvane::Object)
};

// Resumes in the first frame in which the given game time has passed.
class WaitForSeconds : public CoroutineYield
{
    CORVANE_CLASS(WaitForSeconds, CoroutineYield)
    float seconds = 0.0f;
    static WaitForSeconds* New(float seconds);
};

// Resumes after the current frame has been rendered.
class WaitForEndOfFrame : public CoroutineYield
{
    CORVANE_CLASS(WaitForEndOfFrame, CoroutineYield)
    static WaitForEndOfFrame* New();
};

// Resumes in the next fixed-step pass.
class WaitForFixedUpdate : public CoroutineYield
{
    CORVANE_CLASS(WaitForFixedUpdate, CoroutineYield)
    static WaitForFixedUpdate* New();
};

// Other names script code uses for the same instructions.
using SecondsDelay = WaitForSeconds;
using EndOfFrameWait = WaitForEndOfFrame;
}
