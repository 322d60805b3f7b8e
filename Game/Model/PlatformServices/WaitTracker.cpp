/*
 * Keeps a table from wait name to start time and pairs each entry with one spinner request on the
 * busy overlay. Begin pushes the spinner only for a name that is new to the table, and End pops it
 * once for the name it removes, which keeps pushes and pops in step. EndAllExcept goes through End
 * for each name, so mass endings follow the same path. All state is the one static table, reached
 * through RunningWaits.
 */
#include "Game/Model/PlatformServices/WaitTracker.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/BusyKind.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace
{
// Makes the table on first use and again after Clear has set it to null, so callers never have to
// check for null.
WaitTracker::StartTimes* RunningWaits()
{
    if (WaitTracker::running == nullptr)
        WaitTracker::running = WaitTracker::StartTimes::New();
    return WaitTracker::running;
}

std::string WaitNameText(corvane::String* name)
{
    return name != nullptr ? name->ToUtf8() : std::string();
}

// Names are compared by their text through op_Equality, so a kept name matches even when it is a
// different string object.
bool IsKeptWait(corvane::Array<corvane::String*>* keep, corvane::String* name)
{
    if (keep == nullptr)
        return false;
    for (int32_t i = 0; i < keep->get_Length(); ++i)
        if (corvane::String::op_Equality((*keep)[static_cast<size_t>(i)], name))
            return true;
    return false;
}
}

void WaitTracker::Begin(corvane::String* name)
{
    StartTimes* waits = RunningWaits();
    const std::string text =
        kBeganBefore + WaitNameText(name) + kBeganMiddle + std::to_string(waits->get_Count()) + kBeganAfter;
    GameLog::Verbose(corvane::String::New(text.c_str()));
    // This must be asked before set_Item, which adds or overwrites and would make every name look
    // already running. Beginning "shop" twice pushes one spinner, and the single End that follows
    // pops it.
    const bool restarted = waits->ContainsKey(name);
    waits->set_Item(name, KestrumEngine::Time::get_realtimeSinceStartup());
    if (!restarted)
        ViewRequests::PushBusy(BusyKind::Spinner);
}

void WaitTracker::End(corvane::String* name)
{
    StartTimes* waits = RunningWaits();
    // get_Item comes first on purpose: for a name that is not running it throws before the log,
    // the removal and the pop, so the spinner of another wait is not taken down.
    const float elapsed = KestrumEngine::Time::get_realtimeSinceStartup() - waits->get_Item(name);
    // The count is taken before the removal, so it includes the wait that is ending: the last one
    // reports 1.
    const std::string text = kEndedBefore + WaitNameText(name) + kEndedAfterName +
                             corvane::FormatNumber(corvane::NumberValue::Of(elapsed), "") + kEndedAfterTime +
                             std::to_string(waits->get_Count()) + kEndedAfter;
    GameLog::Verbose(corvane::String::New(text.c_str()));
    waits->Remove(name);
    ViewRequests::PopBusy(BusyKind::Spinner);
}

bool WaitTracker::IsWaiting(corvane::String* name)
{
    // The null test comes before the lookup, so a null name is simply not waiting.
    return name != nullptr && RunningWaits()->ContainsKey(name);
}

int32_t WaitTracker::get_Count()
{
    return RunningWaits()->get_Count();
}

void WaitTracker::EndAllExcept(corvane::Array<corvane::String*>* keep)
{
    StartTimes* waits = RunningWaits();
    if (waits->get_Count() == 0)
        return;
    const std::string text = kEndingAllBefore + std::to_string(waits->get_Count()) + kEndingAllAfter;
    KestrumEngine::Debug::Log(corvane::String::New(text.c_str()));
    // The names are collected first because End removes entries from the table, which must not
    // change while its keys are being walked.
    auto* ending = System::Collections::Generic::List<corvane::String*>::New();
    for (corvane::String* name : waits->get_Keys())
        if (!IsKeptWait(keep, name))
            ending->Add(name);
    for (corvane::String* name : *ending)
        End(name);
}

void WaitTracker::LogWaiting()
{
    std::string text = kListHeader;
    int32_t number = 0;
    // Numbering starts at 1, so two waits "a" and "b" give the lines "1. a" and "2. b" under the
    // header.
    for (corvane::String* name : RunningWaits()->get_Keys())
        text += std::to_string(++number) + kListSeparator + WaitNameText(name) + "\n";
    KestrumEngine::Debug::Log(corvane::String::New(text.c_str()));
}

CORVANE_DEFINE_CLASS(WaitTracker, GameAssembly, "", "WaitTracker", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(running, corvane::kFieldPrivate), CORVANE_METHOD(Begin), CORVANE_METHOD(End),
                     CORVANE_METHOD(IsWaiting), CORVANE_METHOD(get_Count), CORVANE_METHOD(get_IsAnyWaiting),
                     CORVANE_METHOD(EndAllExcept), CORVANE_METHOD(LogWaiting))
