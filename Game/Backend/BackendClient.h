#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes (whether the session cannot go on, the text shown to the player).
class SessionErrorHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(SessionErrorHandler, System::MulticastDelegate)
    void Invoke(bool fatal, corvane::String* message);
};

// The game's client of its backend.
class BackendClient : public corvane::Object
{
    CORVANE_CLASS(BackendClient, corvane::Object)

    // Raised when the backend ends the session (an expired login, for one).
    static inline SessionErrorHandler* SessionError = nullptr;
};
