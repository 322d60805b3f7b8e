/*
 * Opens the zone details scene with a zone index and a close callback, and keeps those arguments
 * on the screen. ZoneDetailsArgs::New packs them, Open hands them to the screen loader, and
 * SetArgs takes them back with their own type.
 */
#include "Game/Screens/ZoneDetails/ZoneDetailsScreen.h"

#include "Game/GameAssembly.h"
#include "Game/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

ZoneDetailsArgs* ZoneDetailsArgs::New(ScreenClosedCallback* onClosed, int32_t zoneIndex)
{
    auto* args = static_cast<ZoneDetailsArgs*>(corvane::NewObject(corvane::ClassOf<ZoneDetailsArgs>()));
    args->onClosed = onClosed;
    args->zoneIndex = zoneIndex;
    return args;
}

void ZoneDetailsScreen::Open(ZoneDetailsArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* ZoneDetailsScreen::get_StaticSceneName()
{
    // Created on the first call and shared by all later ones.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void ZoneDetailsScreen::SetArgs(ScreenArgs* value)
{
    // The cast gives null for a null value as well as for another class, so either one leaves the
    // earlier arguments in place.
    if (auto* own = dynamic_cast<ZoneDetailsArgs*>(value))
        args = own;
}

CORVANE_DEFINE_CLASS(ZoneDetailsArgs, GameAssembly, "", "ZoneDetailsArgs", corvane::kClassPublic,
                     CORVANE_FIELD(zoneIndex, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ZoneDetailsScreen, GameAssembly, "", "ZoneDetailsScreen", corvane::kClassPublic,
                     CORVANE_FIELD(args, corvane::kFieldPrivate), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(SetArgs))
