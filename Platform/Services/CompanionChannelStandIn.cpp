#include "Platform/Services/CompanionChannelStandIn.h"

namespace services
{
CompanionChannelStandIn& CompanionChannelStandIn::Get()
{
    static CompanionChannelStandIn instance;
    return instance;
}

void CompanionChannelStandIn::SetReceiver(Receiver receiver)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Receiver = std::move(receiver);
}

PlatformValue CompanionChannelStandIn::Send(const PlatformValue& request)
{
    Receiver receiver;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        receiver = m_Receiver;
    }
    PlatformValue answer = PlatformValue::Dictionary();
    if (receiver)
        receiver(request, [&answer](const PlatformValue& reply) { answer = reply; });
    return answer;
}
}
