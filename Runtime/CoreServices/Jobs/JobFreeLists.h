#pragma once

// The free lists of job groups (with their holders) and job nodes, shared by every job queue.
// Records are recycled through them and returned to the system only when the last queue is
// destroyed, because other threads may read a record for as long as any queue runs. Internal to
// the job queue.

class AtomicQueue;
struct AtomicNode;
struct JobGroup;
struct JobInfo;
class Semaphore;

// The first queue created makes the lists; the last one destroyed frees every record in them.
void AcquireJobFreeLists();
void ReleaseJobFreeLists();

// A group with its holder, from the free list or newly allocated (state {null, 0} then).
JobGroup* TakeJobGroup();
// Returns a group whose last reference is gone, by its holder.
void RecycleJobGroupHolder(AtomicNode* holder);

// Destroys a scheduling queue that no thread uses any more. Its dummy node is a holder, which
// other queues' threads may still read through a stale pointer: it goes back to the free list,
// and only a node that no other thread has seen is freed.
void DestroyHolderQueue(AtomicQueue* queue);

JobInfo* TakeJobNode();
void RecycleJobNode(JobInfo* node);

// The calling thread's semaphore for sleeping in a wait, made on first use.
Semaphore& GetJobWaiterSemaphore();
