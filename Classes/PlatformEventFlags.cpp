/*
 * Collects platform events as atomic flags and turns them into script calls once per frame. The
 * Mark functions only set a flag, and ProcessPlatformEventFlags later walks the flags and delivers
 * each raised one, either as a static script method or as a pause message. A flag holds no count
 * or data, so repeated raises before delivery merge into one.
 */
#include "Classes/PlatformEventFlags.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <atomic>
#include <exception>

namespace
{
constexpr int32_t kEventCount = static_cast<int32_t>(PlatformEvent::kCount);

// Raised from platform callbacks, served in the player loop.
std::atomic<bool> s_Raised[kEventCount];

void Raise(PlatformEvent event)
{
    // Relaxed order is enough: the flag carries no other data that the player loop must see with
    // it.
    s_Raised[static_cast<int32_t>(event)].store(true, std::memory_order_relaxed);
}

ScriptingMethodPtr StaticMethodOf(const CoreScriptingClasses& classes, PlatformEvent event)
{
    switch (event)
    {
    case PlatformEvent::kDisplaysChanged: return classes.fireDisplaysUpdated;
    case PlatformEvent::kBannerWasClicked: return classes.fireBannerWasClicked;
    case PlatformEvent::kBannerWasLoaded: return classes.fireBannerWasLoaded;
    case PlatformEvent::kBannerFailedToLoad: return classes.fireBannerFailedToLoad;
    case PlatformEvent::kInterstitialWasLoaded: return classes.fireInterstitialWasLoaded;
    case PlatformEvent::kInterstitialWasViewed: return classes.fireInterstitialWasViewed;
    // Pause and resume end here too, but DeliverPlatformEvent handles them before asking for a
    // method. A new script event needs its own case.
    default: return nullptr;
    }
}

void SendApplicationPause(bool paused)
{
    MessageData data;
    data.parameterType = kBoolMessageParameter;
    data.value.boolValue = paused;
    SendMessageToAllActiveGameObjects(kOnApplicationPause, data);
}

void DeliverPlatformEvent(PlatformEvent event)
{
    if (event == PlatformEvent::kPendingPause || event == PlatformEvent::kPendingResume)
    {
        SendApplicationPause(event == PlatformEvent::kPendingPause);
        return;
    }
    // Without the class table the call returns normally, so the flag is still cleared and the
    // event is not tried again.
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    if (classes == nullptr)
        return;
    ScriptingInvocation invocation(StaticMethodOf(*classes, event));
    invocation.InvokeChecked();
}
}

void MarkDisplaysChanged()
{
    Raise(PlatformEvent::kDisplaysChanged);
}

void MarkBannerWasClicked()
{
    Raise(PlatformEvent::kBannerWasClicked);
}

void MarkBannerWasLoaded()
{
    Raise(PlatformEvent::kBannerWasLoaded);
}

void MarkBannerFailedToLoad()
{
    Raise(PlatformEvent::kBannerFailedToLoad);
}

void MarkInterstitialWasLoaded()
{
    Raise(PlatformEvent::kInterstitialWasLoaded);
}

void MarkInterstitialWasViewed()
{
    Raise(PlatformEvent::kInterstitialWasViewed);
}

void MarkPendingPauseEvent()
{
    Raise(PlatformEvent::kPendingPause);
}

void MarkPendingResumeEvent()
{
    Raise(PlatformEvent::kPendingResume);
}

bool IsPlatformEventRaised(PlatformEvent event)
{
    return s_Raised[static_cast<int32_t>(event)].load(std::memory_order_relaxed);
}

void ServePlatformEventFlags(const std::function<void(PlatformEvent)>& deliver)
{
    // Enum order decides, not the order of raising: a pause and a resume both raised since the
    // last pass arrive as true, then false. A handler that raises a later event has it served in
    // this pass; an earlier one waits for the next.
    for (int32_t index = 0; index < kEventCount; ++index)
    {
        if (!s_Raised[index].load(std::memory_order_relaxed))
            continue;
        try
        {
            deliver(static_cast<PlatformEvent>(index));
        }
        catch (const std::exception& exception)
        {
            ErrorStringF("A platform event handler failed: %s", exception.what());
        }
        catch (...)
        {
            ErrorStringF("A platform event handler failed");
        }
        // Outside the try block, so a handler that throws does not run again every frame.
        s_Raised[index].store(false, std::memory_order_relaxed);
    }
}

void ProcessPlatformEventFlags()
{
    ServePlatformEventFlags(DeliverPlatformEvent);
}
