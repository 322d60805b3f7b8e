#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// What a feature model may take part in besides writing and loading. A model declares the
// interface among its class's pieces (corvane::Implements<TickModel>()) and lists the methods;
// the aggregate sorts its models by them when it is built and calls them through these helpers.

// Tick(float seconds): once per frame, with the frame time.
struct TickModel
{
    CORVANE_INTERFACE(TickModel)
};

// OnPauseChanged(bool focus, double seconds): the game gained (true) or lost the focus, with the
// seconds away; OnResume(double seconds): the time the game was away, applied once.
struct PauseModel
{
    CORVANE_INTERFACE(PauseModel)
};

namespace ModelCapabilities
{
bool Implements(corvane::Object* model, const corvane::Class& capability);
// The receiver's own implementation; a null model raises the null-reference exception.
void CallTick(corvane::Object* model, float seconds);
void CallOnPauseChanged(corvane::Object* model, bool focus, double seconds);
void CallOnResume(corvane::Object* model, double seconds);
}
