/*
 * Opens the route's scene and lets the player confirm on it once per screen instance, since
 * confirmed is set and not cleared here.
 */
#include "Game/Views/Screens/RouteTargetScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

void RouteTargetScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* RouteTargetScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void RouteTargetScreen::Confirm()
{
    if (confirmed)
        return;
    // Set before the event is raised, so a handler that calls Confirm again returns at once.
    confirmed = true;
    // The event is static and null until something subscribes.
    if (Confirmed != nullptr)
        Confirmed->Invoke();
    CloseNow(true);
}

CORVANE_DEFINE_CLASS(RouteTargetScreen, GameAssembly, "", "RouteTargetScreen", corvane::kClassPublic,
                     CORVANE_FIELD(scroller, corvane::kFieldPublic), CORVANE_FIELD(confirmed, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Confirmed, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(Confirm))
