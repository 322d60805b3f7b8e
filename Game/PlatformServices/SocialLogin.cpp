/*
 * Passes social login news to listeners and remembers the last login result. Each Invoke packs its
 * argument for the base delegate, and RaiseLoginResult stores the result before telling anyone.
 */
#include "Game/PlatformServices/SocialLogin.h"

#include "Game/GameAssembly.h"

void SocialLoginResult::Invoke(bool succeeded)
{
    // A bool is a value, so the array holds its address, which stays valid because the parameter
    // outlives the call.
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

void SocialLoginStateChanged::Invoke(int32_t state)
{
    void* arguments[] = {&state};
    MulticastDelegate::Invoke(arguments);
}

void SocialLogin::RaiseLoginResult(bool succeeded)
{
    // Set first and even without listeners, so a handler that asks IsLoggedIn sees the new state.
    loggedIn = succeeded;
    if (LoginResult != nullptr)
        LoginResult->Invoke(succeeded);
}

CORVANE_DEFINE_CLASS(SocialLoginResult, GameAssembly, "", "SocialLoginResult",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(SocialLoginStateChanged, GameAssembly, "", "SocialLoginStateChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(SocialLogin, GameAssembly, "", "SocialLogin", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(LoginResult, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LoginStateChanged, corvane::kFieldPublic), CORVANE_METHOD(RaiseLoginResult),
                     CORVANE_STATIC_FIELD(loggedIn, corvane::kFieldPrivate), CORVANE_METHOD(IsLoggedIn),
                     CORVANE_STATIC_FIELD(accessToken, corvane::kFieldPrivate), CORVANE_METHOD(GetAccessToken))
