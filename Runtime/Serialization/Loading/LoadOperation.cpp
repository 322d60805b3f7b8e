/*
 * Moves objects read on the loading thread to the main thread in small portions. While Perform
 * reads the requested IDs, OnObjectLoaded receives each object and queues its ID early, on the
 * fenced queue if a texture upload is pending, and QueueAwakePending then adds what still waits.
 * IntegrateTimeSliced drains the plain queue first, then the fenced one, and answers true only
 * when both are empty and the substance system is idle.
 */
#include "Runtime/Serialization/Loading/LoadOperation.h"

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <algorithm>
#include <chrono>

namespace
{
constexpr int32_t kTextureClassID = 27;
constexpr int32_t kTexture2DClassID = 28;
constexpr int32_t kMeshClassID = 43;
constexpr int32_t kAnimationClipClassID = 74;
constexpr size_t kObjectQueueChunkBytes = 4096;
constexpr size_t kFencedQueueChunkBytes = 32768;
// Reading fills the bar up to this share, and whoever completes the load sets 1.0.
constexpr float kLoadedProgress = 0.9f;

TextureUploadFunctions s_UploadFunctions = {nullptr, nullptr, nullptr};

// Objects of these classes and their subclasses are queued as soon as they are read, so the main
// thread can start on them during a long read. Others wait for QueueAwakePending.
bool IsIntegratedEarly(int32_t classID)
{
    return ClassRegistry::IsDerivedFrom(classID, kTextureClassID) ||
           ClassRegistry::IsDerivedFrom(classID, kMeshClassID) ||
           ClassRegistry::IsDerivedFrom(classID, kAnimationClipClassID);
}

int64_t ElapsedMilliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}
}

void SetTextureUploadFunctions(const TextureUploadFunctions& functions)
{
    s_UploadFunctions = functions;
}

const TextureUploadFunctions& GetTextureUploadFunctions()
{
    return s_UploadFunctions;
}

LoadOperation::LoadOperation(const int32_t* instanceIDs, size_t count)
    : m_InstanceIDs(MemoryLabel::Thread),
      m_FencedInstanceIDs(MemoryLabel::Thread),
      m_ObjectQueue(kObjectQueueChunkBytes),
      m_FencedQueue(kFencedQueueChunkBytes),
      m_LoadingProgress(0.0f)
{
    m_InstanceIDs.assign(instanceIDs, instanceIDs + count);
}

void LoadOperation::OnObjectLoaded(Object* object, void* userData)
{
    LoadOperation& operation = *static_cast<LoadOperation*>(userData);
    operation.SetProgress(operation.m_LoadingProgress);
    const int32_t classID = object->GetClassID();
    if (ClassRegistry::IsDerivedFrom(classID, kTexture2DClassID) && s_UploadFunctions.getPendingUploadFence != nullptr)
    {
        const UploadFence fence = s_UploadFunctions.getPendingUploadFence(*object);
        // A fenced texture goes on the fenced queue alone. The return keeps it off the plain
        // queue, and the remembered ID lets QueueAwakePending leave it out as well.
        if (fence.value != 0)
        {
            operation.m_FencedQueue.Push(FencedObject{fence, object->GetInstanceID()});
            operation.m_FencedInstanceIDs.push_back(object->GetInstanceID());
            return;
        }
    }
    if (IsIntegratedEarly(classID))
        operation.m_ObjectQueue.Push(object->GetInstanceID());
}

void LoadOperation::InitProgress(LoadProgress& progress, float total)
{
    // The record points back into this operation through its output and its callback, so it must
    // not be used after the operation is gone.
    progress.output = &m_LoadingProgress;
    progress.scale = kLoadedProgress;
    progress.total = total;
    progress.done = 0.0f;
    progress.callbacks.push_back(LoadProgress::Callback{&LoadOperation::OnObjectLoaded, this});
}

void LoadOperation::QueueAwakePending()
{
    dynamic_array<int32_t> pending(MemoryLabel::TempAlloc);
    GetPersistentManager()->GetLoadingInstanceIDs(pending);
    // The binary search below needs sorted IDs. With 5, 9 and 12 pending and 9 fenced, only 5 and
    // 12 are pushed.
    std::sort(m_FencedInstanceIDs.begin(), m_FencedInstanceIDs.end());
    for (int32_t instanceID : pending)
    {
        if (!std::binary_search(m_FencedInstanceIDs.begin(), m_FencedInstanceIDs.end(), instanceID))
            m_ObjectQueue.Push(instanceID);
    }
}

void LoadOperation::Perform()
{
    PersistentManager* manager = GetPersistentManager();
    if (manager != nullptr)
    {
        LoadProgress progress;
        InitProgress(progress, static_cast<float>(m_InstanceIDs.size()));
        manager->LoadObjectsThreaded(m_InstanceIDs.data(), static_cast<int32_t>(m_InstanceIDs.size()), &progress);
        QueueAwakePending();
    }
    m_InstanceIDs.clear();
    m_InstanceIDs.shrink_to_fit();
    SetProgress(1.0f);
}

bool LoadOperation::IntegrateTimeSliced(int32_t budgetMilliseconds)
{
    PersistentManager* manager = GetPersistentManager();
    const auto start = std::chrono::steady_clock::now();
    int32_t instanceID = 0;
    // An ID is popped only after its object is integrated, so a failed lock leaves it at the head
    // for the next call. The clock is checked between objects: one that starts within the budget
    // runs to its end, and a budget of 0 integrates nothing.
    while (ElapsedMilliseconds(start) < budgetMilliseconds && m_ObjectQueue.Peek(instanceID))
    {
        // The loading thread may hold the lock for a long read: this frame ends and the next retries.
        if (manager == nullptr || !manager->TryLockIntegration())
            return false;
        manager->IntegrateThreadedObject(instanceID);
        m_ObjectQueue.Pop();
    }
    FencedObject fenced{};
    while (ElapsedMilliseconds(start) < budgetMilliseconds && m_FencedQueue.Peek(fenced))
    {
        // Fences are checked in queue order, so an unfinished one at the head also holds back
        // finished ones behind it.
        if (s_UploadFunctions.isFenceDone != nullptr && !s_UploadFunctions.isFenceDone(fenced.fence))
            return false;
        if (manager == nullptr || !manager->TryLockIntegration())
            return false;
        manager->IntegrateThreadedObject(fenced.instanceID);
        m_FencedQueue.Pop();
    }
    // The loops also end when the time is used up, so emptiness is tested again here.
    if (!m_ObjectQueue.Empty() || !m_FencedQueue.Empty())
        return false;
    // A load also waits for the procedural textures its objects asked for.
    ISubstanceSystem* substances = GetSubstanceSystem();
    return substances == nullptr || !substances->IsProcessing();
}

void LoadOperation::FreeQueues()
{
    // The fenced ID list belongs to the loading thread, so this may run only once Perform has
    // finished.
    m_ObjectQueue.Reset();
    m_FencedQueue.Reset();
    m_FencedInstanceIDs.clear();
    m_FencedInstanceIDs.shrink_to_fit();
}
