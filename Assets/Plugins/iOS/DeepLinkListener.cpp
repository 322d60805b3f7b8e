#include "Assets/Plugins/iOS/DeepLinkListener.h"

#include "Platform/Shell/NotificationCenter.h"

#include <map>
#include <string>

// The engine's entry for native plugins.
extern "C" void PluginSendMessage(const char* objectName, const char* methodName, const char* message);

namespace
{
// The application controller's notification of an opened URL; its user info maps "url" to it.
const char kOpenURLNotification[] = "kKestrumOnOpenURL";
const char kListenerIdentity = 0;

void ForwardOpenedURL(const shell::Notification& notification)
{
    const auto* info = std::any_cast<std::map<std::string, std::string>>(&notification.userInfo);
    if (info == nullptr)
        return;
    const auto url = info->find("url");
    if (url != info->end())
        PluginSendMessage(kDeepLinkObject, kDeepLinkMethod, url->second.c_str());
}
}

extern "C" void KestrumListenForOpenURL()
{
    shell::NotificationCenter& center = shell::DefaultNotificationCenter();
    if (center.CountObservations(&kListenerIdentity, kOpenURLNotification) == 0)
        center.AddObserver(&kListenerIdentity, kOpenURLNotification, ForwardOpenedURL);
}
