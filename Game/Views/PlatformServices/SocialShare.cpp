/*
 * Passes the native share code's result messages on to the matching SharePlugin event, one method
 * for each network. Start has to run first on the phone, since it tells the native side which game
 * object to send the messages to.
 */
#include "Game/Views/PlatformServices/SocialShare.h"

#include "Assets/Plugins/iOS/SocialShareNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/PlatformServices/SharePlugin.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

// The message is passed on unread, here and in the three methods below; SharePlugin::Raise does
// the interpreting.
void SocialShare::FacebookPostResult(corvane::String* message)
{
    SharePlugin::Raise(SharePlugin::FacebookPostDone, message);
}

void SocialShare::TwitterPostResult(corvane::String* message)
{
    SharePlugin::Raise(SharePlugin::TwitterPostDone, message);
}

void SocialShare::SinaWeiboPostResult(corvane::String* message)
{
    SharePlugin::Raise(SharePlugin::SinaWeiboPostDone, message);
}

void SocialShare::TencentWeiboPostResult(corvane::String* message)
{
    SharePlugin::Raise(SharePlugin::TencentWeiboPostDone, message);
}

void SocialShare::Start()
{
    // On other platforms nothing is logged and the native function is not called.
    if (KestrumEngine::Application::get_platform() != SharePlugin::kPhonePlayerPlatform)
        return;
    GameLog::Info(corvane::String::New(kStarted));
    corvane::String* name = get_gameObject()->get_name();
    // The local string keeps the bytes alive during the native call. A missing name is passed as
    // null, which stays distinct from an empty name.
    const std::string utf8 = name != nullptr ? name->ToUtf8() : std::string();
    ::SocialShareSetGameObjectName(name != nullptr ? utf8.c_str() : nullptr);
}

CORVANE_DEFINE_CLASS(SocialShare, GameAssembly, "", "SocialShare", corvane::kClassPublic,
                     CORVANE_METHOD(FacebookPostResult), CORVANE_METHOD(TwitterPostResult),
                     CORVANE_METHOD(SinaWeiboPostResult), CORVANE_METHOD(TencentWeiboPostResult), CORVANE_METHOD(Start))
