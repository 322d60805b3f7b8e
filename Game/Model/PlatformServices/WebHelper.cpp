/*
 * Forwards the managed class's one static question, whether a link can be opened, to SharePlugin
 * unchanged.
 */
#include "Game/Model/PlatformServices/WebHelper.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/SharePlugin.h"

bool WebHelper::CanOpenUrl(corvane::String* url)
{
    return SharePlugin::CanOpenUrl(url);
}

CORVANE_DEFINE_CLASS(WebHelper, GameAssembly, "", "WebHelper", corvane::kClassPublic, CORVANE_METHOD(CanOpenUrl))
