/*
 * Fetches the identity signature from the native iOS plugin and turns its C string into a runtime
 * string, passing the app settings' time-out or the default when there are no settings.
 */
#include "Game/Model/PlatformServices/GameCenterSignature.h"

#include "Assets/Plugins/iOS/GameCenterSignatureNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Corvane/String.h"

#include <cstdlib>

namespace
{
float SignatureTimeoutSeconds()
{
    AppSettingsData* settings = AppSettingsData::Find();
    if (settings != nullptr)
        return settings->clientTimeoutSeconds;
    return AppSettingsData::kDefaultClientTimeoutSeconds;
}
}

corvane::String* GameCenterSignature::Get()
{
    char* native = ::GetGameCenterIdentitySignature(SignatureTimeoutSeconds());
    if (native == nullptr)
        return nullptr;
    corvane::String* text = corvane::String::New(native);
    // The plugin's buffer is released here with free, so it has to come from malloc, and the text
    // must be made from it first.
    std::free(native);
    return text;
}

CORVANE_DEFINE_CLASS(GameCenterSignature, GameAssembly, "", "GameCenterSignature",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Get))
