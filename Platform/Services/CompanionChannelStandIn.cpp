/*
 * Passes a request to the host's delegate on the caller's thread and, separately, lets a
 * registered handler answer one.
 */
#include "Platform/Services/CompanionChannelStandIn.h"

#include "Platform/Shell/ApplicationDelegate.h"
#include "Platform/Shell/HeadlessHost.h"

namespace services
{
CompanionChannelStandIn& CompanionChannelStandIn::Get()
{
    static CompanionChannelStandIn instance;
    return instance;
}

void CompanionChannelStandIn::SetRequestHandler(Receiver handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Handler = std::move(handler);
}

void CompanionChannelStandIn::Handle(const PlatformValue& request, const Reply& reply)
{
    // The handler is copied under the lock and called after it is released, so a handler that
    // calls SetRequestHandler does not deadlock.
    Receiver handler;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        handler = m_Handler;
    }
    if (handler)
        handler(request, reply);
}

PlatformValue CompanionChannelStandIn::Send(const PlatformValue& request)
{
    // This stays an empty dictionary if nothing replies; with several replies, the last one wins.
    PlatformValue answer = PlatformValue::Dictionary();
    shell::HeadlessHost* host = shell::HeadlessHost::Get();
    if (shell::ApplicationDelegate* application = host != nullptr ? host->GetDelegate() : nullptr)
        application->HandleWatchExtensionRequest(request, [&answer](const PlatformValue& reply) { answer = reply; });
    return answer;
}
}
