/*
 * Forwards two scene openings to ViewRequests from a single shared object made on demand. It keeps
 * no state of its own, and the callback is passed along untouched.
 */
#include "Game/Model/Screens/PopupService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/SceneLoadCompleted.h"
#include "Game/Model/Screens/ViewRequests.h"

PopupService* PopupService::get_Instance()
{
    // The static field holds the one instance; later calls return the same object.
    if (s_Instance == nullptr)
        s_Instance = static_cast<PopupService*>(corvane::NewObject(corvane::ClassOf<PopupService>()));
    return s_Instance;
}

// A null callback is not checked here but handed on as it is.
void PopupService::ShowFirst(SceneLoadCompleted* onLoaded)
{
    ViewRequests::OpenFirstScene(onLoaded);
}

void PopupService::ShowSecond(SceneLoadCompleted* onLoaded)
{
    ViewRequests::OpenSecondScene(onLoaded);
}

CORVANE_DEFINE_CLASS(PopupService, GameAssembly, "", "PopupService", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(ShowFirst), CORVANE_METHOD(ShowSecond))
