/*
 * Keeps a list of the names of running waits, where the same name may appear more than once. Begin
 * appends a name and End removes one matching entry, comparing by text. EndAllExcept ends the rest
 * through End, so removal happens in a single place.
 */
#include "Game/PlatformServices/WaitTracker.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace
{
WaitTracker::NameList* Running()
{
    // Created on demand, both at first use and after Clear has dropped the list, so the methods
    // here reach it through this function.
    if (WaitTracker::running == nullptr)
        WaitTracker::running = WaitTracker::NameList::New();
    return WaitTracker::running;
}
}

void WaitTracker::Begin(corvane::String* name)
{
    // A null name is ignored, so Begin never puts null in the list.
    if (name != nullptr)
        Running()->Add(name);
}

void WaitTracker::End(corvane::String* name)
{
    NameList* names = Running();
    for (int32_t i = 0; i < names->get_Count(); ++i)
    {
        if (corvane::String::op_Equality(names->get_Item(i), name))
        {
            // Only the first match goes: with A, B, A running, ending A leaves B, A. Returning at
            // once also avoids stepping on with shifted indices.
            names->RemoveAt(i);
            return;
        }
    }
    // Reached when no entry matched; a null name is shown as "(none)".
    const std::string text = kNotRunningMessage + (name != nullptr ? name->ToUtf8() : std::string("(none)"));
    GameLog::Warning(corvane::String::New(text.c_str()));
}

bool WaitTracker::IsWaiting(corvane::String* name)
{
    NameList* names = Running();
    for (int32_t i = 0; i < names->get_Count(); ++i)
    {
        if (corvane::String::op_Equality(names->get_Item(i), name))
            return true;
    }
    return false;
}

int32_t WaitTracker::get_Count()
{
    return Running()->get_Count();
}

namespace
{
bool IsKept(corvane::Array<corvane::String*>* keep, corvane::String* name)
{
    // With no keep list nothing is kept, so every wait is ended.
    if (keep == nullptr)
        return false;
    for (int32_t i = 0; i < keep->get_Length(); ++i)
        if (corvane::String::op_Equality((*keep)[static_cast<size_t>(i)], name))
            return true;
    return false;
}
}

void WaitTracker::EndAllExcept(corvane::Array<corvane::String*>* keep)
{
    NameList* names = Running();
    if (names->get_Count() == 0)
        return;
    const std::string text = kEndingAllBefore + std::to_string(names->get_Count()) + kEndingAllAfter;
    KestrumEngine::Debug::Log(corvane::String::New(text.c_str()));
    // Names are gathered first because End removes from the list being walked. A name begun twice
    // is gathered twice, and so ended twice.
    auto* ending = NameList::New();
    for (corvane::String* name : *names)
        if (!IsKept(keep, name))
            ending->Add(name);
    for (corvane::String* name : *ending)
        End(name);
}

CORVANE_DEFINE_CLASS(WaitTracker, GameAssembly, "", "WaitTracker", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(running, corvane::kFieldPrivate), CORVANE_METHOD(Begin), CORVANE_METHOD(End),
                     CORVANE_METHOD(IsWaiting), CORVANE_METHOD(get_Count), CORVANE_METHOD(get_IsAnyWaiting),
                     CORVANE_METHOD(EndAllExcept))
