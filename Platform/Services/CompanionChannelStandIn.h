#pragma once

#include "Platform/Services/PlatformValue.h"

#include <functional>
#include <mutex>

namespace services
{
// The request channel from the companion watch application to the phone application, in process:
// the watch side's Send hands a request to the application's delegate on the calling thread and
// returns its reply, or an empty dictionary when the delegate did not reply or there is none. The
// phone's native half registers how it handles a request, for a delegate that passes requests on.
class CompanionChannelStandIn
{
public:
    using Reply = std::function<void(const PlatformValue& reply)>;
    using Receiver = std::function<void(const PlatformValue& request, const Reply& reply)>;

    static CompanionChannelStandIn& Get();

    void SetRequestHandler(Receiver handler);
    // The native half's handling of a request; no reply without a registered handler.
    void Handle(const PlatformValue& request, const Reply& reply);
    PlatformValue Send(const PlatformValue& request);

private:
    std::mutex m_Lock;
    Receiver m_Handler;
};
}
