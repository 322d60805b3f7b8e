/*
 * Hands out the constant preferences key as a script string, made by String::New on each call.
 */
#include "Game/Model/PlatformServices/TimeService.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

corvane::String* TimeService::get_Key()
{
    return corvane::String::New(kKey);
}

CORVANE_DEFINE_CLASS(TimeService, GameAssembly, "", "TimeService", corvane::kClassPublic, CORVANE_METHOD(get_Key))
