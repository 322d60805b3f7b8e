#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Loading/ChunkedHandOverQueue.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

#include <cstdint>

class Object;
struct LoadProgress;

// The fence of a texture upload queued while the texture was read on the loading thread; value 0
// means nothing is pending.
struct UploadFence
{
    const void* fence;
    uint64_t value;
};

// The texture code, which sits above, installs how a loaded texture's pending upload fence is read,
// how a fence is checked and how one step of the uploads runs with the quality level's settings
// (each preload step runs one, so a load that waits for its textures moves them on). Without them
// no texture waits for an upload.
struct TextureUploadFunctions
{
    UploadFence (*getPendingUploadFence)(Object& texture);
    bool (*isFenceDone)(const UploadFence& fence);
    void (*stepUploads)();
};
void SetTextureUploadFunctions(const TextureUploadFunctions& functions);
const TextureUploadFunctions& GetTextureUploadFunctions();

// The base of the loads of the preload manager: objects read on the loading thread reach the main
// thread through two hand-over queues, one of instance IDs and one of textures that wait for their
// upload, and are integrated a few at a time within the frame's budget.
class LoadOperation : public PreloadManagerOperation
{
public:
    // The instance IDs to load.
    explicit LoadOperation(const int32_t* instanceIDs = nullptr, size_t count = 0);

    void Perform() override;
    bool IntegrateTimeSliced(int32_t budgetMilliseconds) override;

    // The callback the persistent manager calls after each object it reads for this operation.
    static void OnObjectLoaded(Object* object, void* userData);

protected:
    // A progress record scaled to 0.9 over total objects, handing every object read to this
    // operation's callback.
    void InitProgress(LoadProgress& progress, float total);
    // Hands every object still waiting for its main-thread awake, except textures waiting for their
    // upload, to the integration queue.
    void QueueAwakePending();
    void FreeQueues();

    struct FencedObject
    {
        UploadFence fence;
        int32_t instanceID;
    };

    dynamic_array<int32_t> m_InstanceIDs;
    // The textures in the fenced queue (loading thread only): they wait for their upload and are not
    // handed over with the other objects waiting for their awake.
    dynamic_array<int32_t> m_FencedInstanceIDs;
    ChunkedHandOverQueue<int32_t> m_ObjectQueue;
    ChunkedHandOverQueue<FencedObject> m_FencedQueue;
    // The loading thread's progress; published to the operation's progress as objects are read.
    float m_LoadingProgress;
};
