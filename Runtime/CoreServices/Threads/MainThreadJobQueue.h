#pragma once

class AtomicQueue;
class AtomicStack;
struct AtomicNode;

// A call record to run on the main thread.
class MainThreadCall
{
public:
    virtual ~MainThreadCall() {}
    virtual void Run() = 0;
};

// Calls queued from any thread without a lock and run on the main thread, where the player loop
// drains the queue once per frame. Queue nodes come from a pool that starts with 8 nodes.
class MainThreadJobQueue
{
public:
    static constexpr int kPreallocatedNodes = 8;

    MainThreadJobQueue();
    // Destroys the calls still queued without running them.
    ~MainThreadJobQueue();
    MainThreadJobQueue(const MainThreadJobQueue&) = delete;
    MainThreadJobQueue& operator=(const MainThreadJobQueue&) = delete;

    // Takes ownership of a call made with KS_NEW(T, MemoryLabel::MessageLoop).
    void Enqueue(MainThreadCall* call);
    // Runs, destroys and frees every queued call until the queue is empty (calls queued by a
    // running call are run in the same drain).
    void ExecuteAll();

private:
    AtomicNode* TakeNode();
    MainThreadCall* DequeueCall();

    AtomicQueue* m_Queue;
    AtomicStack* m_FreeNodes;
};

// The process-wide queue (a runtime static created by the runtime initialisation); null before it
// and after the clean-up.
MainThreadJobQueue* GetMainThreadJobQueue();
