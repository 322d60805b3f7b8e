/*
 * Queues callbacks in a map sorted by due time and runs them in passes. CallDelayed turns a delay
 * into a due time on the clock its mode picks. Update walks from the front up to the current time
 * and runs the calls that the mask, the pass stamp and the frame test let through. The cancel
 * methods can run inside a callback because they share m_NextToVisit with the pass and move it off
 * an entry they erase.
 */
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

#include <algorithm>
#include <utility>

namespace
{
struct ClockReading
{
    double now;
    double fixedTime;
    double frameTime;
    int32_t frameCount;
};

// The clocks of the time manager; all zero while there is none.
ClockReading ReadClocks()
{
    const TimeManager* time = GetTimeManagerIfAny();
    if (time == nullptr)
        return ClockReading{0.0, 0.0, 0.0, 0};
    return ClockReading{time->GetCurTime(), time->GetFixedTime(), time->GetFrameTime(), time->GetFrameCount()};
}
}

// m_Calls is declared before m_NextToVisit, so it is already constructed when its end is taken
// here.
DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_NextToVisit(m_Calls.end()),
      m_PassCounter(0)
{
}

DelayedCallManager::~DelayedCallManager() = default;

void DelayedCallManager::CallDelayed(Callback callback, int32_t objectInstanceID, void* userData,
                                     CleanupFunction cleanup, int32_t mode, float delaySeconds,
                                     float repeatIntervalSeconds)
{
    const ClockReading clocks = ReadClocks();
    double baseTime = clocks.now;
    // With both bits the earlier clock counts: fixed 2.00, frame 2.01 and a delay of 0.5 give a
    // due time of 2.5. With neither bit the current time stays the base.
    if ((mode & kRunFixedFrameRate) != 0 && (mode & kRunDynamicFrameRate) != 0)
        baseTime = std::min(clocks.fixedTime, clocks.frameTime);
    else if ((mode & kRunFixedFrameRate) != 0)
        baseTime = clocks.fixedTime;
    else if ((mode & kRunDynamicFrameRate) != 0)
        baseTime = clocks.frameTime;

    DelayedCall call;
    // With the bit set, a call queued in frame 10 is held until frame 11; -1 holds no call back,
    // as it is below any frame count from 0 up.
    call.earliestFrame = (mode & kWaitForNextFrame) != 0 ? clocks.frameCount + 1 : -1;
    call.repeatInterval = repeatIntervalSeconds;
    call.repeat = repeatIntervalSeconds != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectInstanceID = objectInstanceID;
    call.mode = mode;
    // Update raises the counter before it walks, so during a pass this stamp matches only calls
    // queued in that pass.
    call.timeStamp = m_PassCounter;
    m_Calls.insert(std::make_pair(static_cast<double>(delaySeconds) + baseTime, call));
}

void DelayedCallManager::Update(int32_t modeMask)
{
    const ClockReading clocks = ReadClocks();
    ++m_PassCounter;

    Container::iterator entry = m_Calls.begin();
    while (entry != m_Calls.end() && entry->first <= clocks.now)
    {
        // Taken before any callback runs, since the entry itself may be erased by then; a cancel
        // that erases the next entry advances this iterator.
        m_NextToVisit = std::next(entry);
        const DelayedCall call = entry->second;
        // A skipped call stays queued for a later pass: mode 10 (2 + 8) shares no bit with mask 1,
        // but does with mask 2.
        const bool skipped =
            (call.mode & modeMask) == 0 || call.timeStamp == m_PassCounter || call.earliestFrame > clocks.frameCount;
        if (!skipped)
        {
            Object* object = FindRegisteredObjectOnMainThread(call.objectInstanceID);
            if (object == nullptr)
            {
                // A repeating call ends here too, with its clean-up but without its callback.
                m_Calls.erase(entry);
                if (call.cleanup != nullptr)
                    call.cleanup(call.userData);
            }
            else if (call.repeat)
            {
                // The copy keeps its time stamp; when its new due time is still not later than now
                // and it lands behind the entry visited next, it runs again in this pass (catch-up).
                DelayedCall repeated = call;
                if ((call.mode & kWaitForNextFrame) != 0)
                    repeated.earliestFrame = clocks.frameCount + 1;
                // Inserted before the callback runs, so that the callback can cancel its own
                // repetition. Due time 1.0 with interval 0.5 becomes 1.5, counted from the old due
                // time rather than from now, so late passes add no drift.
                m_Calls.insert(std::make_pair(entry->first + call.repeatInterval, repeated));
                m_Calls.erase(entry);
                call.callback(object, call.userData);
            }
            else
            {
                // Erased first, so that a cancel from the callback cannot find this call and run
                // its clean-up a second time.
                m_Calls.erase(entry);
                call.callback(object, call.userData);
                if (call.cleanup != nullptr)
                    call.cleanup(call.userData);
            }
        }
        entry = m_NextToVisit;
    }
    m_NextToVisit = m_Calls.end();
}

template<class Predicate>
void DelayedCallManager::CancelMatching(Predicate matches)
{
    Container::iterator entry = m_Calls.begin();
    while (entry != m_Calls.end())
    {
        if (!matches(entry->second))
        {
            ++entry;
            continue;
        }
        const DelayedCall call = entry->second;
        // Erasing the entry the running pass visits next would leave that pass with a dead
        // iterator.
        if (m_NextToVisit == entry)
            ++m_NextToVisit;
        entry = m_Calls.erase(entry);
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CancelCallDelayed(int32_t objectInstanceID, Callback callback, MatchFunction match,
                                           void* matchData)
{
    CancelMatching([&](const DelayedCall& call) {
        return call.objectInstanceID == objectInstanceID && call.callback == callback &&
               (match == nullptr || match(call.userData, matchData));
    });
}

void DelayedCallManager::CancelCallDelayedByCallback(int32_t objectInstanceID, Callback first, Callback second)
{
    CancelMatching([&](const DelayedCall& call) {
        return call.objectInstanceID == objectInstanceID && (call.callback == first || call.callback == second);
    });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, Callback callback, MatchFunction match,
                                        void* matchData) const
{
    return std::any_of(m_Calls.begin(), m_Calls.end(), [&](const Container::value_type& entry) {
        const DelayedCall& call = entry.second;
        return call.objectInstanceID == objectInstanceID && call.callback == callback &&
               (match == nullptr || match(call.userData, matchData));
    });
}

bool DelayedCallManager::HasPendingCallIn(int32_t modeMask) const
{
    // Due time and frame are not looked at, so a call that is far from due counts too.
    return std::any_of(m_Calls.begin(), m_Calls.end(),
                       [&](const Container::value_type& entry) { return (entry.second.mode & modeMask) != 0; });
}

void DelayedCallManager::CancelAll()
{
    // The callbacks may queue or cancel calls (a delayed destruction destroys an object whose
    // behaviours cancel theirs): the pending calls are taken out first, and whatever the callbacks
    // queue is cleared in the next round.
    while (!m_Calls.empty())
    {
        // Callbacks queue and cancel in m_Calls, so they do not disturb the walk over pending.
        // Swapping containers needs equal allocators, hence the one taken from m_Calls.
        Container pending(m_Calls.get_allocator());
        pending.swap(m_Calls);
        m_NextToVisit = m_Calls.end();
        for (const Container::value_type& entry : pending)
        {
            const DelayedCall& call = entry.second;
            if ((call.mode & kRunOnClearDelayedCall) != 0)
            {
                if (Object* object = FindRegisteredObjectOnMainThread(call.objectInstanceID))
                    call.callback(object, call.userData);
            }
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
    }
    m_NextToVisit = m_Calls.end();
}

void DelayedCallManager::CleanupBeforeDelete()
{
    // Comes before the base call, which empties slot 8: callbacks run here can still reach this
    // manager through GetDelayedCallManager.
    CancelAll();
    Super::CleanupBeforeDelete();
}

int32_t DelayedCallManager::GetDynamicClassID() const
{
    return kClassID;
}

DelayedCallManager& GetDelayedCallManager()
{
    return static_cast<DelayedCallManager&>(GetManagerInSlot(kDelayedCallManagerSlot));
}
