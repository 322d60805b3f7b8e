#pragma once

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Rendering/Substance/SubstanceCommandQueue.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class IDiskCacheFolders;
class Image;
class ProceduralMaterial;
struct ProceduralMaterialData;
struct SubstanceLinkedData;

// The progress WaitForProcessing reports: done x scale / total into the output (1 for no work).
struct SubstanceProgress
{
    float* output = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
};

// Drives the generation of procedural textures. The main thread owns the engine objects: it
// posts work, runs Update once per frame, uploads results and serves the worker's requests for
// texture pixels. The worker thread owns the kit: it links, sets memory budgets, pushes inputs,
// computes and releases kit handles. The two talk only through command queues.
class SubstanceSystem final : public ISubstanceSystem
{
public:
    // The budgets of the handle being computed (by its level), and of every other handle.
    static constexpr int32_t kInactiveBudgetLevel = 4;
    static constexpr int32_t kMaxBatchesPerUpdate = 40;

    // Creates the kit context and starts the worker; generation starts once the worker has run.
    // Outputs are cached in the bundle cache (the caching manager's unless one is given).
    SubstanceSystem(substance::Kit& kit, int32_t processorMode = 0, IDiskCacheFolders* outputCache = nullptr);
    // Drains the work, stops the worker and releases the kit context.
    ~SubstanceSystem() override;
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    void Update(bool suspendAnimation) override;
    bool IsProcessing() override;
    void WaitForProcessing() override { WaitForProcessing(nullptr); }
    void WaitForProcessing(SubstanceProgress* progress);
    void IntegrateGeneratedTextures() override;
    void QueueSubstance(ProceduralMaterial& material, bool release) override;
    bool QueueLink(ProceduralMaterial& material) override;
    void RegisterAnimated(ProceduralMaterial& material) override;
    void UnregisterAnimated(int32_t materialID) override;
    void UnregisterMaterialFromHandle(void* kitHandle, int32_t materialID) override;

    // Posts an error naming the material to the main thread.
    void ReportError(const char* message, int32_t materialID, uint32_t code);
    // Output pixel buffers (Substance label); null, logged, when memory is exhausted.
    void* OnMalloc(size_t size, size_t alignment);
    // The bytes OnMalloc gave the buffer (0 for one it did not give), and its release.
    size_t GetOutputBufferSize(const void* pixels);
    void FreeOutputBuffer(void* pixels);
    void SetMemoryBudget(SubstanceLinkedData& data, bool active, bool raise);
    void ActivateLinkedData(SubstanceLinkedData& data);
    void ReleaseHandle(substance::Handle* handle);
    void ForgetLinkedData(SubstanceLinkedData& data);
    static uint64_t GetBudgetForLevel(int32_t level);
    // The processor table and budget the kit is given: processor i gets 1 (the kit may use it)
    // from f = max(1, processors / 2) on in mode 2 and from 1 on in mode 1, else 9.
    static substance::HardwareResources MakeHardwareResources(int32_t processorMode, int processorCount,
                                                              uint64_t budget);

    substance::Kit& GetKit() { return m_Kit; }
    IDiskCacheFolders& GetOutputCache();
    substance::Context* GetKitContext() { return m_KitContext; }
    // What the computation in progress asked of the kit and what came back (worker).
    std::map<uint32_t, ProceduralOutputInfo>& GetOutputsInFlight() { return m_OutputsInFlight; }
    std::map<int32_t, substance::OutputTexture>& GetCurrentResults() { return m_CurrentResults; }
    bool IsGenerationEnabled() const { return m_GenerationEnabled.load() >= 1; }
    SubstanceLinkedData* GetActiveLinkedData() const { return m_ActiveLinkedData.load(); }
    int32_t GetPendingLinkCount() const { return m_PendingLinkCount.load(); }
    int32_t GetPendingResults() const { return m_PendingResults.load(); }
    const std::vector<int32_t>& GetAnimatedMaterials() const { return m_AnimatedMaterials; }

private:
    // Posting and executing commands.
    SubstanceCommand* PostToWorker(SubstanceCommandType type);
    // Appends under the queue lock (taking it unless the caller holds it).
    void PostToMain(const SubstanceCommand& command);
    // Appends to the worker-to-main queue; the caller holds the lock.
    void AppendToMainLocked(const SubstanceCommand& command);
    void LockMainQueue();
    void UnlockMainQueue();
    void ExecuteCommands(SubstanceCommandQueue& queue);
    void Execute(const SubstanceCommand& command);
    bool QueueHoldsSnapshotCommand(SubstanceCommandType type, int32_t ownerID, SubstanceLinkedData* linked,
                                   ProceduralMaterialData** found);
    void PostSnapshot(SubstanceCommandType type, ProceduralMaterialData* snapshot);
    void PostMaterialID(SubstanceCommandType type, int32_t materialID);

    // Main-thread steps of Update.
    void AnimateMaterials();
    int32_t IntegrateResults();
    void ServeTextureInputRequest();
    void ReleaseHandleImages(substance::Handle* handle);
    void LogError(int32_t materialID, uint32_t code, const char* message);

    // Worker entry points.
    static void* WorkerMain(void* system);
    void LinkPending();
    void ComputeMaterial(ProceduralMaterialData* snapshot);
    void ReleaseHandleMemory(ProceduralMaterialData* snapshot);
    ProceduralMaterial* CopyBack(ProceduralMaterialData* snapshot);

    // Kit callbacks, on the worker during a start.
    static void OnOutputCompleted(void* user, substance::Handle* handle, uint32_t outputUID,
                                  const substance::OutputTexture& output);
    static void OnInputImageNeeded(void* user, substance::Handle* handle, substance::InputImage* image);
    static void* OnKitMalloc(void* user, size_t bytes, size_t alignment);

    substance::Kit& m_Kit;
    IDiskCacheFolders* m_OutputCache;
    substance::Context* m_KitContext = nullptr;
    std::map<uint32_t, ProceduralOutputInfo> m_OutputsInFlight;
    Semaphore m_WorkerSemaphore;
    Semaphore m_MainSemaphore;
    std::atomic<int32_t> m_OutstandingCommands{0};
    std::atomic<int32_t> m_WorkerBusy{0};
    SubstanceCommandQueue m_MainToWorker;
    SubstanceCommandQueue m_WorkerQueue;
    SubstanceCommandQueue m_WorkerToMain;
    std::atomic<int32_t> m_QueueLock{0};
    std::atomic<int32_t> m_LockWaiter{0};
    std::atomic<int32_t> m_LinkRequests{0};
    std::vector<ProceduralMaterialData*> m_PendingLinks;
    std::atomic<int32_t> m_PendingLinkCount{0};
    ProceduralMaterialData* m_CurrentSnapshot = nullptr;
    std::map<int32_t, substance::OutputTexture> m_CurrentResults;
    std::map<int32_t, std::vector<std::pair<int32_t, substance::OutputTexture>>> m_ResultsAwaitingUpload;
    std::atomic<int32_t> m_PendingResults{0};
    std::atomic<int32_t> m_PendingFences{0};
    std::atomic<int32_t> m_GenerationEnabled{0};
    struct TextureInputRequest
    {
        int32_t materialID = 0;
        int32_t textureID = 0;
        Image* destination = nullptr;
        std::atomic<int32_t> pending{0};
    } m_TextureRequest;
    std::vector<int32_t> m_AnimatedMaterials;
    std::atomic<SubstanceLinkedData*> m_ActiveLinkedData{nullptr};
    int32_t m_ProcessorMode = 0;
    std::atomic<bool> m_Waiting{false};
    // Read on the main thread; a linked data's last release may come from the worker.
    Mutex m_HandleUsersMutex;
    std::map<substance::Handle*, std::set<int32_t>> m_HandleUsers;
    // Whether the thread posting to the main queue holds the lock (the main thread executing it).
    bool m_MainHoldsLock = false;
    Mutex m_BufferSizesMutex;
    std::map<const void*, size_t> m_BufferSizes;
    Thread m_Worker;
    std::atomic<bool> m_Quit{false};
};

// The system as the procedural-material code sees it: GetSubstanceSystem's, when it is one.
SubstanceSystem* GetProceduralMaterialSystem();
// The player loop's step: the system's update when one exists.
void UpdateSubstanceSystem();
// Puts the step into the player loop, and takes it out.
void InstallSubstanceSystemUpdate();
void RemoveSubstanceSystemUpdate();
