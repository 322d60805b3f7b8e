#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// The named waits on outside answers that are running, each with the real time it began: a service
// begins one when it starts waiting and ends it on every outcome, so start-up can tell what it still
// waits for. While any wait runs the busy overlay shows its spinner.
class WaitTracker : public corvane::Object
{
    CORVANE_CLASS(WaitTracker, corvane::Object)
    using StartTimes = System::Collections::Generic::Dictionary<corvane::String*, float>;

    // Begins the named wait; a name already running only has its clock restarted, so the one end
    // that follows still lowers the spinner.
    static void Begin(corvane::String* name);
    // Ending a name that does not run raises KeyNotFoundException before anything changes.
    static void End(corvane::String* name);
    static bool IsWaiting(corvane::String* name);
    static int32_t get_Count();
    static bool get_IsAnyWaiting() { return get_Count() > 0; }
    static void Clear() { running = nullptr; }

    // Ends every running wait whose name is not among those kept (null keeps none).
    static void EndAllExcept(corvane::Array<corvane::String*>* keep);
    // The running waits as one numbered list in the engine log.
    static void LogWaiting();

    static constexpr char kBeganBefore[] = "Waiting for ";
    static constexpr char kBeganMiddle[] = " (";
    static constexpr char kBeganAfter[] = " waits already running)";
    static constexpr char kEndedBefore[] = "Done waiting for ";
    static constexpr char kEndedAfterName[] = " after ";
    static constexpr char kEndedAfterTime[] = " s (";
    static constexpr char kEndedAfter[] = " waits were running)";
    static constexpr char kEndingAllBefore[] = "Ending the ";
    static constexpr char kEndingAllAfter[] = " running waits that are not kept";
    static constexpr char kListHeader[] = "Running waits:\n";
    static constexpr char kListSeparator[] = ". ";

    static inline StartTimes* running = nullptr;
};
