#include "Game/PlatformServices/WaitTracker.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace
{
WaitTracker::NameList* Running()
{
    if (WaitTracker::running == nullptr)
        WaitTracker::running = WaitTracker::NameList::New();
    return WaitTracker::running;
}
}

void WaitTracker::Begin(corvane::String* name)
{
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
            names->RemoveAt(i);
            return;
        }
    }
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

CORVANE_DEFINE_CLASS(WaitTracker, GameAssembly, "", "WaitTracker", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(running, corvane::kFieldPrivate), CORVANE_METHOD(Begin), CORVANE_METHOD(End),
                     CORVANE_METHOD(IsWaiting), CORVANE_METHOD(get_Count), CORVANE_METHOD(get_IsAnyWaiting))
