#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

// The named waits on outside answers that are running: a service begins one when it starts waiting
// and ends it on every outcome, so start-up can tell what it still waits for. A name begun twice
// runs until it is ended twice.
class WaitTracker : public corvane::Object
{
    CORVANE_CLASS(WaitTracker, corvane::Object)
    using NameList = System::Collections::Generic::List<corvane::String*>;

    static void Begin(corvane::String* name);
    // Ending a name that does not run is logged and changes nothing.
    static void End(corvane::String* name);
    static bool IsWaiting(corvane::String* name);
    static int32_t get_Count();
    static bool get_IsAnyWaiting() { return get_Count() > 0; }
    static void Clear() { running = nullptr; }

    static constexpr char kNotRunningMessage[] = "A named wait was ended that does not run: ";

    static inline NameList* running = nullptr;

    // Ends every running wait whose name is not among those kept (null keeps none).
    static void EndAllExcept(corvane::Array<corvane::String*>* keep);
    static constexpr char kEndingAllBefore[] = "Ending the ";
    static constexpr char kEndingAllAfter[] = " running waits that are not kept";
};
