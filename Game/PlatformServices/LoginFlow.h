#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes (the error's message; may be null).
class LoginFailedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(LoginFailedHandler, System::MulticastDelegate)
    void Invoke(corvane::String* message);
};

// The start-up login: the social client's initialisation and the backend sign-in, under a named
// wait. This host has no social network and no backend to sign in to: the client is ready at once,
// the sign-in ends without an account and the game plays on its local save.
class LoginFlow : public corvane::Object
{
    CORVANE_CLASS(LoginFlow, corvane::Object)

    // Once per run: marks the social client initialised.
    static void Init();
    static bool get_IsInitialised() { return initialised; }
    // The start-up login as a coroutine; it ends its named wait on every outcome.
    static corvane::Enumerator StartupLogin();
    // Raises LoginFailed when it has listeners.
    static void RaiseLoginFailed(corvane::String* message);
    static corvane::String* get_WaitName();

    static constexpr char kWaitName[] = "StartupLogin";
    static constexpr char kOfflineMessage[] = "No backend to sign in to; the game plays on its local save";

    static inline LoginFailedHandler* LoginFailed = nullptr;
    static inline bool initialised = false;
};
