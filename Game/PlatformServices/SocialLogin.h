#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes whether the social login succeeded.
class SocialLoginResult : public System::MulticastDelegate
{
    CORVANE_CLASS(SocialLoginResult, System::MulticastDelegate)
    void Invoke(bool succeeded);
};

// Takes the new login state (1: logged out).
class SocialLoginStateChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(SocialLoginStateChanged, System::MulticastDelegate)
    void Invoke(int32_t state);
};

// The player's social-network login. This host has no social network, so no login is ever
// reported; the session still listens, ready for a client that reports one.
class SocialLogin : public corvane::Object
{
    CORVANE_CLASS(SocialLogin, corvane::Object)

    // The player counts as logged in from a successful login result to a failed one.
    static void RaiseLoginResult(bool succeeded);
    static bool IsLoggedIn() { return loggedIn; }

    static inline SocialLoginResult* LoginResult = nullptr;
    static inline SocialLoginStateChanged* LoginStateChanged = nullptr;
    static inline bool loggedIn = false;

    // The social network's current access token, or null while it holds none.
    static corvane::String* GetAccessToken() { return accessToken; }
    static inline corvane::String* accessToken = nullptr;
};
