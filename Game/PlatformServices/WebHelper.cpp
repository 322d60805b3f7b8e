/*
 * Answers whether a link can be opened: false for whatever url it gets, null included.
 */
#include "Game/PlatformServices/WebHelper.h"

#include "Game/GameAssembly.h"

bool WebHelper::CanOpenUrl(corvane::String* url)
{
    (void)url;
    return false;
}

CORVANE_DEFINE_CLASS(WebHelper, GameAssembly, "", "WebHelper", corvane::kClassPublic, CORVANE_METHOD(CanOpenUrl))
