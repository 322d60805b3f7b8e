#pragma once

#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Threads.h"

// Makes sure the calling thread is attached to the script runtime for the scope: a thread the
// runtime does not know (a store callback's) is attached and detached again at the end; one that
// is attached already stays as it was.
class ScriptThreadScope
{
public:
    ScriptThreadScope()
        : m_Attached(corvane::CurrentThread() == nullptr ? corvane::AttachThread(corvane::GetDomain()) : nullptr)
    {
    }
    ~ScriptThreadScope()
    {
        if (m_Attached != nullptr)
            corvane::DetachThread(m_Attached);
    }
    ScriptThreadScope(const ScriptThreadScope&) = delete;
    ScriptThreadScope& operator=(const ScriptThreadScope&) = delete;

    // The thread's record when this scope attached it, else null.
    corvane::Thread* AttachedHere() const { return m_Attached; }

private:
    corvane::Thread* m_Attached;
};
