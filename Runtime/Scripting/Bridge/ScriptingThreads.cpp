#include "Runtime/Scripting/Bridge/ScriptingThreads.h"

#include "Platform/Corvane/Threads.h"

ScriptingThreadPtr ScriptingThreadCurrent()
{
    return corvane::CurrentThread();
}

ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain)
{
    return corvane::AttachThread(domain);
}

void ScriptingThreadDetach(ScriptingThreadPtr thread)
{
    corvane::DetachThread(thread);
}

namespace
{
AttachedThreadTable& GetAttachedThreads()
{
    static AttachedThreadTable table(&ScriptingThreadAttach, &ScriptingThreadDetach);
    return table;
}

}

void* ScriptingThreadAttachCounted(ScriptingDomainPtr domain)
{
    return GetAttachedThreads().AttachCounted(domain);
}

bool ScriptingThreadDetachCounted()
{
    return GetAttachedThreads().DetachCounted();
}

AttachedThreadTable::AttachedThreadTable(AttachFunction attach, DetachFunction detach)
    : m_Attach(attach),
      m_Detach(detach),
      m_Entries{}
{
}

const AttachedThreadTable::Entry* AttachedThreadTable::FindCallingThread() const
{
    const pthread_t self = pthread_self();
    for (const Entry& entry : m_Entries)
    {
        if (entry.used && pthread_equal(entry.thread, self))
            return &entry;
    }
    return nullptr;
}

AttachedThreadTable::Entry* AttachedThreadTable::FindCallingThread()
{
    return const_cast<Entry*>(static_cast<const AttachedThreadTable*>(this)->FindCallingThread());
}

void* AttachedThreadTable::AttachCounted(ScriptingDomainPtr domain)
{
    ScopedMutexLock lock(m_Mutex);
    Entry* entry = FindCallingThread();
    if (entry == nullptr)
    {
        for (Entry& candidate : m_Entries)
        {
            if (!candidate.used)
            {
                entry = &candidate;
                break;
            }
        }
        if (entry == nullptr)
            return nullptr;
        entry->thread = pthread_self();
        entry->used = true;
        entry->runtimeThread = m_Attach(domain);
        entry->count = 0;
    }
    ++entry->count;
    // The platform thread identifier is the token: never null for a running thread.
    return reinterpret_cast<void*>(entry->thread);
}

bool AttachedThreadTable::DetachCounted()
{
    ScopedMutexLock lock(m_Mutex);
    Entry* entry = FindCallingThread();
    if (entry == nullptr)
        return false;
    if (--entry->count == 0)
    {
        m_Detach(entry->runtimeThread);
        *entry = Entry{};
    }
    return true;
}

int AttachedThreadTable::GetAttachCount() const
{
    ScopedMutexLock lock(m_Mutex);
    const Entry* entry = FindCallingThread();
    return entry != nullptr ? entry->count : 0;
}
