/*
 * Carries a warp request from whoever raises it to the subscribers of one static action; without
 * subscribers the request is lost.
 */
#include "Game/Model/TapLoop/WarpRequestEvent.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"

void WarpRequestEvent::Raise()
{
    if (Requested != nullptr)
        Requested->Invoke();
}

CORVANE_DEFINE_CLASS(WarpRequestEvent, GameAssembly, "", "WarpRequestEvent", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Requested, corvane::kFieldPublic), CORVANE_METHOD(Raise))
