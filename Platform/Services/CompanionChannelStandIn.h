#pragma once

#include "Platform/Services/PlatformValue.h"

#include <functional>
#include <mutex>

namespace services
{
// The request channel from the companion watch application to the phone application, in process:
// the application registers how it handles a request (the request dictionary and a reply
// function), and the watch side's Send hands a request to it on the calling thread and returns
// the reply, or an empty dictionary when the application did not reply or none is registered.
class CompanionChannelStandIn
{
public:
    using Reply = std::function<void(const PlatformValue& reply)>;
    using Receiver = std::function<void(const PlatformValue& request, const Reply& reply)>;

    static CompanionChannelStandIn& Get();

    void SetReceiver(Receiver receiver);
    PlatformValue Send(const PlatformValue& request);

private:
    std::mutex m_Lock;
    Receiver m_Receiver;
};
}
