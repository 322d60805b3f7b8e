#include "Classes/Kestrum/WatchAppDelegate.h"

#include "Classes/Kestrum/PlatformPaths.h"
#include "Classes/Kestrum/ProcessEntry.h"
#include "Platform/Services/CompanionChannelStandIn.h"

#include <memory>

void WatchAppDelegate::HandleWatchExtensionRequest(const services::PlatformValue& request,
                                                   const std::function<void(const services::PlatformValue&)>& reply)
{
    services::CompanionChannelStandIn::Get().Handle(request, reply);
}

namespace
{
// The class-load hook: the delegate class is registered and named the application's controller
// before the process entry creates one.
const bool s_WatchAppDelegateNamed = [] {
    RegisterAppControllerClass(WatchAppDelegate::kClassName,
                               [](shell::HeadlessHost& host, IPlayerEntryPoints& player, IRenderingAPIProbe& probe) {
                                   return std::unique_ptr<KestrumAppController>(
                                       std::make_unique<WatchAppDelegate>(host, player, probe, GetBundlePath()));
                               });
    AppControllerClassName = WatchAppDelegate::kClassName;
    return true;
}();
}
