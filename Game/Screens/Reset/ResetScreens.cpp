/*
 * Opens three separate screens through ScreenLoader, each under its own scene name. Of the three,
 * ResetScreen is the one that keeps arguments: ResetScreenArgs::New attaches the close callback,
 * Open passes the object to the loader, and SetArgs stores it on the screen. The choice between
 * the reset screen and the locked one rests with the caller, as neither Open checks whether resets
 * are unlocked.
 */
#include "Game/Screens/Reset/ResetScreens.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

ResetScreenArgs* ResetScreenArgs::New(ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<ResetScreenArgs*>(corvane::NewObject(corvane::ClassOf<ResetScreenArgs>()));
    // The callback field comes from ScreenArgs; a null callback is stored as it is.
    args->onClosed = onClosed;
    return args;
}

void ResetScreen::Open(ResetScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ResetScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ResetScreen::SetArgs(ScreenArgs* value)
{
    // Null or arguments of another class leave args null, so code that reads it must allow for
    // that.
    args = dynamic_cast<ResetScreenArgs*>(value);
}

void ResetLockedScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ResetLockedScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ContentEndScreen::Open()
{
    ScreenLoader::Open(get_StaticSceneName(), nullptr);
}

corvane::String* ContentEndScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

CORVANE_DEFINE_CLASS(ResetScreenArgs, GameAssembly, "", "ResetScreenArgs", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(ResetScreen, GameAssembly, "", "ResetScreen", corvane::kClassPublic,
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs))
CORVANE_DEFINE_CLASS(ResetLockedScreen, GameAssembly, "", "ResetLockedScreen", corvane::kClassPublic,
                     CORVANE_METHOD(get_SceneName))
CORVANE_DEFINE_CLASS(ContentEndScreen, GameAssembly, "", "ContentEndScreen", corvane::kClassPublic,
                     CORVANE_METHOD(get_SceneName))
