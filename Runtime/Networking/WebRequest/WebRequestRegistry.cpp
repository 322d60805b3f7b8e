/*
 * Keeps the live requests in one list guarded by one mutex, which adding, removing, counting and
 * taking a snapshot all lock. The list is threaded through a node stored inside the request
 * itself. RetainSending returns referenced pointers, so its caller can work on the requests after
 * the lock is released.
 */
#include "Runtime/Networking/WebRequest/WebRequestRegistry.h"

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"

namespace
{
struct Registry
{
    Mutex lock;
    List<KestrumWebRequest> requests;
};

Registry& GetRegistry()
{
    // Built on first use, so a request made during static initialisation still finds a constructed
    // list.
    static Registry registry;
    return registry;
}
}

void WebRequestRegistry::Add(KestrumWebRequest& request)
{
    Registry& registry = GetRegistry();
    ScopedMutexLock lock(registry.lock);
    registry.requests.push_back(request.m_RegistryNode);
}

void WebRequestRegistry::Remove(KestrumWebRequest& request)
{
    ScopedMutexLock lock(GetRegistry().lock);
    request.m_RegistryNode.RemoveFromList();
}

std::vector<KestrumWebRequest*> WebRequestRegistry::RetainSending()
{
    std::vector<KestrumWebRequest*> sending;
    Registry& registry = GetRegistry();
    ScopedMutexLock lock(registry.lock);
    // The state test and TryRetain both run under the lock, so a listed request cannot leave the
    // list between them.
    for (ListNode<KestrumWebRequest>& node : registry.requests)
    {
        KestrumWebRequest* request = node.GetData();
        // A request whose last reference is gone waits for this lock to leave the list.
        if (request->GetState() == KestrumWebRequest::kSending && request->TryRetain())
            sending.push_back(request);
    }
    return sending;
}

size_t WebRequestRegistry::Count()
{
    Registry& registry = GetRegistry();
    ScopedMutexLock lock(registry.lock);
    return registry.requests.size();
}
