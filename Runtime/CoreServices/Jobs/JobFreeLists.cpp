#include "Runtime/CoreServices/Jobs/JobFreeLists.h"

#include "Runtime/CoreServices/Jobs/JobGroup.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"

namespace
{
struct FreeLists
{
    AtomicStack* groupHolders = nullptr;
    AtomicStack* jobNodes = nullptr;
    int users = 0;
};

FreeLists s_FreeLists;

Mutex& FreeListsMutex()
{
    static Mutex mutex;
    return mutex;
}

thread_local Semaphore* t_WaiterSemaphore = nullptr;

JobGroup* NewJobGroup()
{
    JobGroup* group = KS_NEW_ALIGNED(JobGroup, MemoryLabel::Thread, 16)();
    AtomicNode* holder = KS_NEW(AtomicNode, MemoryLabel::Thread)();
    holder->SetData(0, group);
    group->holder = holder;
    return group;
}
}

void AcquireJobFreeLists()
{
    ScopedMutexLock lock(FreeListsMutex());
    if (s_FreeLists.users++ != 0)
        return;
    s_FreeLists.groupHolders = AtomicStack::Create();
    s_FreeLists.jobNodes = AtomicStack::Create();
}

void ReleaseJobFreeLists()
{
    ScopedMutexLock lock(FreeListsMutex());
    KS_ASSERT(s_FreeLists.users > 0);
    if (--s_FreeLists.users != 0)
        return;
    while (AtomicNode* holder = s_FreeLists.groupHolders->Pop())
    {
        KS_DELETE(static_cast<JobGroup*>(holder->GetData(0)), MemoryLabel::Thread);
        KS_DELETE(holder, MemoryLabel::Thread);
    }
    while (AtomicNode* node = s_FreeLists.jobNodes->Pop())
        KS_DELETE(static_cast<JobInfo*>(node), MemoryLabel::Thread);
    AtomicStack::Destroy(s_FreeLists.groupHolders);
    AtomicStack::Destroy(s_FreeLists.jobNodes);
    s_FreeLists.groupHolders = nullptr;
    s_FreeLists.jobNodes = nullptr;
    // Only the main thread sleeps in waits, and it is the one that destroys the queues.
    KS_DELETE(t_WaiterSemaphore, MemoryLabel::Thread);
    t_WaiterSemaphore = nullptr;
}

JobGroup* TakeJobGroup()
{
    if (AtomicNode* holder = s_FreeLists.groupHolders->Pop())
    {
        JobGroup* group = static_cast<JobGroup*>(holder->GetData(0));
        holder->SetNext(nullptr);
        group->holder = holder;
        return group;
    }
    return NewJobGroup();
}

void DestroyHolderQueue(AtomicQueue* queue)
{
    // A dequeue hands back the old dummy, carrying the payload of the node behind it: behind it
    // goes a new node, whose group the old dummy then holds on the free list. The queue keeps the
    // new node as its dummy, and that node is what its destruction frees.
    JobGroup* group = NewJobGroup();
    queue->Enqueue(group->holder);
    AtomicNode* holder = queue->Dequeue();
    // Holders still queued (groups that never ran) stay with their groups: they are dropped, not freed.
    while (holder->GetData(0) != group)
        holder = queue->Dequeue();
    group->holder = holder;
    RecycleJobGroupHolder(holder);
    AtomicQueue::Destroy(queue);
}

void RecycleJobGroupHolder(AtomicNode* holder)
{
    s_FreeLists.groupHolders->Push(holder);
}

JobInfo* TakeJobNode()
{
    if (AtomicNode* node = s_FreeLists.jobNodes->Pop())
        return static_cast<JobInfo*>(node);
    return KS_NEW(JobInfo, MemoryLabel::Thread)();
}

void RecycleJobNode(JobInfo* node)
{
    s_FreeLists.jobNodes->Push(node);
}

Semaphore& GetJobWaiterSemaphore()
{
    if (t_WaiterSemaphore == nullptr)
        t_WaiterSemaphore = KS_NEW(Semaphore, MemoryLabel::Thread)();
    return *t_WaiterSemaphore;
}
