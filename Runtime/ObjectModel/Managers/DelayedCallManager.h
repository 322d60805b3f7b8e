#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"

#include <functional>
#include <map>

// Runs callbacks later, at a time or from a frame on, on behalf of an object named by instance ID:
// delayed destruction, coroutine waits, a behaviour's first Start, script invokes. The player loop
// runs one pass per phase of the frame with a mask of mode bits; a call runs only in passes whose
// mask shares a bit with its mode. A call whose object no longer exists is dropped with its
// clean-up when it becomes due. Manager slot 8; main thread only.
class DelayedCallManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 98;
    static constexpr char kClassName[] = "DelayedCallManager";
    typedef GlobalGameManager Super;

    typedef void (*Callback)(Object* object, void* userData);
    typedef void (*CleanupFunction)(void* userData);
    typedef bool (*MatchFunction)(void* userData, void* matchData);

    enum ModeBits : int32_t
    {
        // Runs after each fixed step; due time on the fixed clock.
        kRunFixedFrameRate = 1,
        // Runs after Update and after LateUpdate; due time on the frame clock.
        kRunDynamicFrameRate = 2,
        // Runs once per frame before the fixed steps.
        kRunStartupFrame = 4,
        // Not before the next frame (set again after every repeat).
        kWaitForNextFrame = 8,
        // Runs in the level-load clean-up pass.
        kAfterLoadingCompleted = 16,
        // Runs after rendering.
        kEndOfFrame = 32,
        // CancelAll still runs the callback when the object exists.
        kRunOnClearDelayedCall = 64,
    };

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    // Frees pending calls without calling anything.
    ~DelayedCallManager() override;

    // Queues a call due delay seconds from now on the clock of its phase. A repeat interval other
    // than 0 makes it repeat, its due time moving by the interval after each run.
    void CallDelayed(Callback callback, int32_t objectInstanceID, void* userData, CleanupFunction cleanup, int32_t mode,
                     float delaySeconds, float repeatIntervalSeconds);
    // One pass over the due calls whose mode shares a bit with the mask. Calls queued during the
    // pass wait for a later one.
    virtual void Update(int32_t modeMask);
    // Removes the object's calls of the callback that the match function accepts (all without
    // one), running their clean-ups. Safe from inside a callback of a pass.
    void CancelCallDelayed(int32_t objectInstanceID, Callback callback, MatchFunction match = nullptr,
                           void* matchData = nullptr);
    // Removes the object's calls of either callback, running their clean-ups.
    void CancelCallDelayedByCallback(int32_t objectInstanceID, Callback first, Callback second);
    bool HasDelayedCall(int32_t objectInstanceID, Callback callback, MatchFunction match = nullptr,
                        void* matchData = nullptr) const;
    // Runs the callbacks of kRunOnClearDelayedCall calls whose objects exist, then every clean-up,
    // and drops every call.
    void CancelAll();
    size_t GetPendingCallCount() const { return m_Calls.size(); }
    // Whether a pending call's mode shares a bit with the mask.
    bool HasPendingCallIn(int32_t modeMask) const;

    void CleanupBeforeDelete() override;
    int32_t GetDynamicClassID() const override;

private:
    struct DelayedCall
    {
        int32_t earliestFrame;
        float repeatInterval;
        bool repeat;
        void* userData;
        Callback callback;
        CleanupFunction cleanup;
        int32_t objectInstanceID;
        int32_t mode;
        int32_t timeStamp;
    };
    // Due time -> call; equal due times keep their queueing order.
    typedef std::multimap<double, DelayedCall, std::less<double>,
                          stl_allocator<std::pair<const double, DelayedCall>, MemoryLabel::Manager>>
        Container;

    template<class Predicate>
    void CancelMatching(Predicate matches);

    Container m_Calls;
    // The entry the running pass visits next; the end outside a pass.
    Container::iterator m_NextToVisit;
    int32_t m_PassCounter;
};

// The manager of slot 8, which must exist.
DelayedCallManager& GetDelayedCallManager();
