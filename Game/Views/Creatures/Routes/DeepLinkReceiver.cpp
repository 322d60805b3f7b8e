/*
 * Links the native URL listener to the game's routes: waking up checks the object's name and
 * starts the listener, and each URL delivered afterwards goes straight to the route registry.
 */
#include "Game/Views/Creatures/Routes/DeepLinkReceiver.h"

#include "Assets/Plugins/iOS/DeepLinkListener.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

void DeepLinkReceiver::Awake()
{
    // The native listener sends to the object by its name.
    if (get_gameObject()->get_name()->ToUtf8() != kDeepLinkObject)
    {
        // A wrong name is only logged; the listener is started below all the same.
        std::string message = "The deep-link receiver is not on the object \"";
        message.append(kDeepLinkObject).append("\"; links miss it");
        GameLog::Warning(corvane::String::New(message.c_str()));
    }
    KestrumListenForOpenURL();
}

void DeepLinkReceiver::OnOpenURL(corvane::String* url)
{
    RouteRegistry::HandleUrl(url);
}

CORVANE_DEFINE_CLASS(DeepLinkReceiver, GameAssembly, "", "DeepLinkReceiver", corvane::kClassPublic,
                     CORVANE_METHOD(Awake), CORVANE_METHOD(OnOpenURL))
