#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class Selectable;
class Tip;
namespace KestrumEngine
{
class Sprite;
class Transform;
}

// Takes (whether the tip was closed).
class TipClosedCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(TipClosedCallback, System::MulticastDelegate)
    void Invoke(bool closed);
};

// Decides which tips may show now.
class TipFilter : public corvane::Object
{
    CORVANE_CLASS(TipFilter, corvane::Object)
    virtual bool Allows(Tip*) { return true; }
};

// One tip: a short localized text with an optional picture, attached to a point of the scene,
// shown once per player unless it is repeatable, after the tip it requires.
class Tip : public corvane::Object
{
    CORVANE_CLASS(Tip, corvane::Object)

    // Calls the closed callback once with the value, then forgets it.
    void NotifyClosed(bool value);

    corvane::String* id = nullptr;
    // Empty: none.
    corvane::String* prerequisiteId = nullptr;
    bool saveOnClose = false;
    bool repeatable = false;
    // The localization key of the message; empty hides both text fields.
    corvane::String* text = nullptr;
    KestrumEngine::Sprite* picture = nullptr;
    KestrumEngine::Transform* anchor = nullptr;
    bool noBlocker = false;
    // The one element whose taps pass through the blocker.
    Selectable* clickTarget = nullptr;
    bool emphasis = false;
    TipClosedCallback* onClosed = nullptr;
};
