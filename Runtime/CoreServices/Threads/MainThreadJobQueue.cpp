/*
 * Carries calls from any thread to the one that drains them, with an atomic queue for the calls
 * and an atomic stack that recycles the nodes. Enqueue wraps a call in a pooled node; DequeueCall
 * unwraps it and returns a node to the pool, for both ExecuteAll and the destructor.
 */
#include "Runtime/CoreServices/Threads/MainThreadJobQueue.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"

namespace
{
// Nodes carry the label of the queue's own dummy node: a dequeue hands back a different node than
// the one enqueued, so every node must be freed the same way.
constexpr MemoryLabel kNodeLabel = MemoryLabel::Thread;

RuntimeStatic<MainThreadJobQueue> s_MainThreadJobQueue(MemoryLabel::MessageLoop, 16, "MainThreadJobQueue", nullptr,
                                                       kRuntimeStaticCreateOnInitialize, 0);
}

MainThreadJobQueue::MainThreadJobQueue() : m_Queue(AtomicQueue::Create()), m_FreeNodes(AtomicStack::Create())
{
    for (int i = 0; i < kPreallocatedNodes; ++i)
        m_FreeNodes->Push(KS_NEW(AtomicNode, kNodeLabel)());
}

MainThreadJobQueue::~MainThreadJobQueue()
{
    // Draining the calls first pushes their nodes onto the free stack, so the next loop frees
    // those too.
    while (MainThreadCall* call = DequeueCall())
        KS_DELETE(call, MemoryLabel::MessageLoop);
    while (AtomicNode* node = m_FreeNodes->Pop())
        KS_DELETE(node, kNodeLabel);
    AtomicStack::Destroy(m_FreeNodes);
    AtomicQueue::Destroy(m_Queue);
}

AtomicNode* MainThreadJobQueue::TakeNode()
{
    if (AtomicNode* node = m_FreeNodes->Pop())
        return node;
    return KS_NEW(AtomicNode, kNodeLabel)();
}

void MainThreadJobQueue::Enqueue(MainThreadCall* call)
{
    // A null call would look like an empty queue to the loops over DequeueCall and end their drain
    // early.
    if (call == nullptr)
        return;
    AtomicNode* node = TakeNode();
    node->SetData(0, call);
    m_Queue->Enqueue(node);
}

MainThreadCall* MainThreadJobQueue::DequeueCall()
{
    AtomicNode* node = m_Queue->Dequeue();
    if (node == nullptr)
        return nullptr;
    // The call is read before the push, because another thread may take and overwrite the node
    // right after it.
    MainThreadCall* call = static_cast<MainThreadCall*>(node->GetData(0));
    m_FreeNodes->Push(node);
    return call;
}

void MainThreadJobQueue::ExecuteAll()
{
    while (MainThreadCall* call = DequeueCall())
    {
        call->Run();
        KS_DELETE(call, MemoryLabel::MessageLoop);
    }
}

MainThreadJobQueue* GetMainThreadJobQueue()
{
    return s_MainThreadJobQueue.Get();
}
