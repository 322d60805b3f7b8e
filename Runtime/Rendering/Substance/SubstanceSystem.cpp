/*
 * Runs both ends of the exchange between the main thread and the Substance worker. Update executes
 * what was posted to the main thread, hands the main thread's own queue to the worker by swapping
 * it, then serves pixel requests, animates materials and uploads finished outputs. The worker
 * sleeps on its semaphore, executes the swapped queue and clears its busy flag. Counters of
 * commands, results and fences tell whether work remains, and WaitForProcessing polls them until
 * all have fallen to zero.
 */
#include "Runtime/Rendering/Substance/SubstanceSystem.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Interfaces/IDiskCacheFolders.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"

#include <algorithm>

namespace
{
constexpr double kWaitPollSeconds = 0.001;
constexpr uint32_t kNoRenderThreadFence = 0;

template<class T>
T* FindLoaded(int32_t instanceID)
{
    // Class IDs are compared for equality before the cast, so an ID that belongs to an object of
    // another class gives null instead of a wrongly typed pointer.
    Object* object = FindRegisteredObjectOnMainThread(instanceID);
    return object != nullptr && object->GetClassID() == T::kClassID ? static_cast<T*>(object) : nullptr;
}

ProceduralMaterial* FindOrLoadMaterial(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->GetClassID() == ProceduralMaterial::kClassID
               ? static_cast<ProceduralMaterial*>(object)
               : nullptr;
}
}

SubstanceSystem* GetProceduralMaterialSystem()
{
    return dynamic_cast<SubstanceSystem*>(GetSubstanceSystem());
}

void UpdateSubstanceSystem()
{
    if (ISubstanceSystem* system = GetSubstanceSystem())
        system->Update(false);
}

void InstallSubstanceSystemUpdate()
{
    GetPlayerLoopHooks().proceduralMaterialsUpdate = &UpdateSubstanceSystem;
}

void RemoveSubstanceSystemUpdate()
{
    // The hook is cleared only while it still points at this step, so a different function
    // installed there stays in place.
    if (GetPlayerLoopHooks().proceduralMaterialsUpdate == &UpdateSubstanceSystem)
        GetPlayerLoopHooks().proceduralMaterialsUpdate = nullptr;
}

SubstanceSystem::SubstanceSystem(substance::Kit& kit, int32_t processorMode, IDiskCacheFolders* outputCache)
    : m_Kit(kit),
      m_OutputCache(outputCache),
      m_ProcessorMode(processorMode)
{
    const substance::ContextCallbacks callbacks{this, &OnOutputCompleted, &OnInputImageNeeded, &OnKitMalloc};
    if (const substance::Result result = m_Kit.CreateContext(&m_KitContext, callbacks); result != substance::kOk)
    {
        ErrorStringF("Failed to create the Substance context (%u); procedural materials will not be generated", result);
        // Null tells the destructor that there is no context to release.
        m_KitContext = nullptr;
    }
    m_Worker.SetName("SubstanceWorker");
    if (!m_Worker.Run(&WorkerMain, this))
        ErrorString("Could not start the Substance worker; procedural materials will not be generated");
    // Generation starts once the worker has taken its first queue.
    PostToWorker(SubstanceCommandType::kEnableGeneration);
}

SubstanceSystem::~SubstanceSystem()
{
    if (m_Worker.IsRunning())
    {
        // The work is drained while the worker still runs, because only the worker can empty its
        // queue and lower the counters this waits for.
        WaitForProcessing(nullptr);
        // The flag must be set before the signal: the worker tests it right after waking, and
        // would otherwise execute its queue and go back to sleep, leaving WaitForExit waiting.
        m_Quit.store(true);
        m_WorkerSemaphore.Signal();
        m_Worker.WaitForExit(QuitSignal::kDontSend);
    }
    for (ProceduralMaterialData* snapshot : m_PendingLinks)
        ProceduralMaterialData::DestroySnapshot(snapshot);
    if (SubstanceLinkedData* active = m_ActiveLinkedData.exchange(nullptr))
        active->Release();
    for (auto& batch : m_ResultsAwaitingUpload)
    {
        for (auto& entry : batch.second)
            FreeOutputBuffer(entry.second.pixels);
    }
    if (m_KitContext != nullptr)
        m_Kit.ReleaseContext(m_KitContext);
}

IDiskCacheFolders& SubstanceSystem::GetOutputCache()
{
    // Only the worker reads the cache, so the first use there makes the manager's.
    if (m_OutputCache == nullptr)
        m_OutputCache = &GetBundleCacheFolders();
    return *m_OutputCache;
}

void* SubstanceSystem::WorkerMain(void* argument)
{
    auto& system = *static_cast<SubstanceSystem*>(argument);
    for (;;)
    {
        system.m_WorkerSemaphore.WaitForSignal();
        if (system.m_Quit.load())
            break;
        system.ExecuteCommands(system.m_WorkerQueue);
        // Cleared only after the queue has been executed and reset. Until then Update does not
        // swap, so the worker has m_WorkerQueue to itself and needs no lock for it.
        system.m_WorkerBusy.store(0);
    }
    return nullptr;
}

SubstanceCommand* SubstanceSystem::PostToWorker(SubstanceCommandType type)
{
    // Callers fill in the payload after this returns. That is in time, because the worker sees the
    // command only once a later step of Update swaps the queues.
    SubstanceCommand* command = m_MainToWorker.Append(type);
    if (command != nullptr)
        m_OutstandingCommands.fetch_add(1);
    return command;
}

void SubstanceSystem::LockMainQueue()
{
    for (;;)
    {
        int32_t expected = 0;
        if (m_QueueLock.compare_exchange_strong(expected, 1))
            return;
        m_LockWaiter.store(1);
        // Taken again before sleeping: the holder may have let go before it saw the waiter.
        expected = 0;
        // The failed exchange above wrote the current value into expected, so without the reset to
        // 0 this attempt would compare against 1 and "take" a lock that another thread holds.
        if (m_QueueLock.compare_exchange_strong(expected, 1))
            return;
        // A wake-up does not hand over the lock. ServeTextureInputRequest signals the same
        // semaphore, so the loop competes for the lock again each time.
        m_MainSemaphore.WaitForSignal();
    }
}

void SubstanceSystem::UnlockMainQueue()
{
    int32_t current = m_QueueLock.load();
    while (!m_QueueLock.compare_exchange_weak(current, 0))
    {
    }
}

void SubstanceSystem::PostToMain(const SubstanceCommand& command)
{
    // Only the main thread reads the flag it alone writes.
    const bool holdsLock = CurrentThreadIsMainThread() && m_MainHoldsLock;
    // A command that Update is executing may post back to this queue. The lock is not recursive,
    // so taking it again on the main thread would wait for itself.
    if (!holdsLock)
        LockMainQueue();
    AppendToMainLocked(command);
    if (!holdsLock)
        UnlockMainQueue();
}

void SubstanceSystem::AppendToMainLocked(const SubstanceCommand& command)
{
    if (SubstanceCommand* appended = m_WorkerToMain.Append(command.type))
    {
        *appended = command;
        // Counted only when the append succeeded, to match the single decrement ExecuteCommands
        // makes for each command it runs.
        m_OutstandingCommands.fetch_add(1);
    }
}

void SubstanceSystem::PostSnapshot(SubstanceCommandType type, ProceduralMaterialData* snapshot)
{
    SubstanceCommand command{};
    command.type = type;
    command.SetPointer(snapshot);
    PostToMain(command);
}

void SubstanceSystem::PostMaterialID(SubstanceCommandType type, int32_t materialID)
{
    SubstanceCommand command{};
    command.type = type;
    command.SetInteger(0, static_cast<uint32_t>(materialID));
    PostToMain(command);
}

void SubstanceSystem::ExecuteCommands(SubstanceCommandQueue& queue)
{
    // Executing may append to the same queue (an error reported while the lock is held).
    for (uint64_t i = 0; i < queue.GetCount(); ++i)
    {
        // Copied before it runs, so the command stays intact whatever an append does to the queue
        // meanwhile.
        const SubstanceCommand command = queue[i];
        Execute(command);
        // Lowered after the command has run, so IsProcessing cannot see a gap between a command
        // and its follow-up. For kAddResult, m_PendingResults has already risen by one when this
        // count falls by one.
        m_OutstandingCommands.fetch_sub(1);
    }
    queue.Reset();
}

void SubstanceSystem::Execute(const SubstanceCommand& command)
{
    // Read for every command, but meaningful only for those whose payload starts with a material
    // ID; the cases that take a pointer do not use it.
    const auto materialID = static_cast<int32_t>(command.GetInteger(0));
    switch (command.type)
    {
    case SubstanceCommandType::kAddHandleUser:
    {
        ScopedMutexLock lock(m_HandleUsersMutex);
        m_HandleUsers[command.GetPointer<substance::Handle>()].insert(static_cast<int32_t>(command.GetInteger(2)));
        break;
    }
    case SubstanceCommandType::kReleaseHandleMemory:
        ReleaseHandleMemory(command.GetPointer<ProceduralMaterialData>());
        break;
    case SubstanceCommandType::kReportError:
    {
        const char* message;
        memcpy(&message, command.payload + SubstanceCommand::kRecordOffset, sizeof(message));
        LogError(materialID, command.GetInteger(1), message);
        break;
    }
    case SubstanceCommandType::kLinkPending: LinkPending(); break;
    case SubstanceCommandType::kNothing: break;
    case SubstanceCommandType::kEnableGeneration:
    {
        int32_t current = m_GenerationEnabled.load();
        while (!m_GenerationEnabled.compare_exchange_weak(current, 1))
        {
        }
        break;
    }
    case SubstanceCommandType::kCompute: ComputeMaterial(command.GetPointer<ProceduralMaterialData>()); break;
    case SubstanceCommandType::kQueueAfterLink:
        if (ProceduralMaterial* material = FindOrLoadMaterial(materialID))
            QueueSubstance(*material, false);
        break;
    case SubstanceCommandType::kAddToLinkList:
        m_PendingLinks.push_back(command.GetPointer<ProceduralMaterialData>());
        // The list itself belongs to the worker; this atomic copy of its size is what the main
        // thread reads for progress.
        m_PendingLinkCount.store(static_cast<int32_t>(m_PendingLinks.size()));
        break;
    case SubstanceCommandType::kCopyBackAndQueue:
        // CopyBack gives null when the owner no longer exists, and then nothing is queued again.
        if (ProceduralMaterial* material = CopyBack(command.GetPointer<ProceduralMaterialData>()))
            QueueSubstance(*material, false);
        break;
    case SubstanceCommandType::kReleaseHandle: m_Kit.ReleaseHandle(command.GetPointer<substance::Handle>()); break;
    case SubstanceCommandType::kCopyBack: CopyBack(command.GetPointer<ProceduralMaterialData>()); break;
    case SubstanceCommandType::kAddResult:
    {
        substance::OutputTexture output;
        memcpy(&output, command.payload + SubstanceCommand::kRecordOffset, sizeof(output));
        // Outputs are grouped by material, so IntegrateResults can upload one material's textures
        // together and notify it once.
        m_ResultsAwaitingUpload[materialID].emplace_back(static_cast<int32_t>(command.GetInteger(1)), output);
        m_PendingResults.fetch_add(1);
        break;
    }
    case SubstanceCommandType::kWaitForFence:
        // The fence is always done: see Update.
        m_PendingFences.fetch_sub(1);
        break;
    case SubstanceCommandType::kDropGeneration:
        if (auto* material = FindLoaded<ProceduralMaterial>(materialID))
            material->DecrementPendingGenerations();
        break;
    }
}

void SubstanceSystem::LogError(int32_t materialID, uint32_t code, const char* message)
{
    const ProceduralMaterial* material = FindLoaded<ProceduralMaterial>(materialID);
    ErrorStringF(material != nullptr ? materialID : 0, "%s Material(%s) Error Code (%u)", message,
                 material != nullptr ? material->GetName() : "INVALID", code);
}

void SubstanceSystem::ReportError(const char* message, int32_t materialID, uint32_t code)
{
    SubstanceCommand command{};
    command.type = SubstanceCommandType::kReportError;
    command.SetInteger(0, static_cast<uint32_t>(materialID));
    command.SetInteger(1, code);
    // The payload carries the pointer and not the text, so the message must stay alive until the
    // main thread has logged it; a string literal does.
    memcpy(command.payload + SubstanceCommand::kRecordOffset, &message, sizeof(message));
    PostToMain(command);
}

bool SubstanceSystem::IsProcessing()
{
    // Results need their own count, because outputs stay in m_ResultsAwaitingUpload after the
    // commands that delivered them are done.
    return m_OutstandingCommands.load() > 0 || m_PendingResults.load() > 0 || m_PendingFences.load() > 0;
}

void SubstanceSystem::IntegrateGeneratedTextures()
{
    if (IsProcessing())
        Update(false);
}

void SubstanceSystem::Update(bool suspendAnimation)
{
    // Takes the whole count and leaves 0; a failed exchange reloads requests, so an increment made
    // in between is not lost.
    int32_t requests = m_LinkRequests.load();
    while (!m_LinkRequests.compare_exchange_weak(requests, 0))
    {
    }
    // Posted before the swap below, so it follows the kAddToLinkList commands that raised the
    // count. Ten materials queued in one frame give ten list entries and one link pass.
    if (requests > 0)
        PostToWorker(SubstanceCommandType::kLinkPending);

    int32_t unlocked = 0;
    // One attempt without waiting: if another thread holds the lock, its commands are executed by
    // a later Update and the frame goes on.
    if (m_QueueLock.compare_exchange_strong(unlocked, 1))
    {
        m_MainHoldsLock = true;
        ExecuteCommands(m_WorkerToMain);
        m_MainHoldsLock = false;
        UnlockMainQueue();
        // The waiter is signalled after the unlock, so it can take the lock on waking, and the
        // exchange clears the flag so that one request gives one signal.
        int32_t waiting = 1;
        if (m_LockWaiter.compare_exchange_strong(waiting, 0))
            m_MainSemaphore.Signal();
    }

    int32_t idle = 0;
    // While the worker is busy, commands stay in m_MainToWorker, where QueueSubstance can still
    // merge into them. When it is idle its queue has been reset, so the swap leaves the main
    // thread an empty one.
    if (m_MainToWorker.GetCount() != 0 && m_WorkerBusy.compare_exchange_strong(idle, 1))
    {
        m_MainToWorker.Swap(m_WorkerQueue);
        m_WorkerSemaphore.Signal();
    }

    ServeTextureInputRequest();
    // Skipped while waiting, so the repeated updates of WaitForProcessing do not advance the
    // animated materials.
    if (!m_Waiting.load() && !suspendAnimation && IsPlayModeActive())
        AnimateMaterials();

    if (IntegrateResults() > 0 && m_PendingResults.load() == 0)
    {
        // Raised before the post and taken back when the append fails; otherwise the count would
        // stay above zero with no command to lower it, and waiting would not end.
        m_PendingFences.fetch_add(1);
        // Rendering runs on the main thread in this program (no device renders on a thread of its
        // own), so the uploads just made are done: the fence is 0 and the worker waits for nothing.
        if (SubstanceCommand* command = PostToWorker(SubstanceCommandType::kWaitForFence))
            command->SetInteger(0, kNoRenderThreadFence);
        else
            m_PendingFences.fetch_sub(1);
    }
}

void SubstanceSystem::AnimateMaterials()
{
    const TimeManager* time = GetTimeManagerIfAny();
    if (time == nullptr)
        return;
    const auto now = static_cast<float>(time->GetCurTime());
    // The index moves on only when the material is kept, because an erase shifts the next ID into
    // the same slot. With {5, 6, 7} and 6 gone, 7 moves to index 1 and is visited next.
    for (size_t i = 0; i < m_AnimatedMaterials.size();)
    {
        if (ProceduralMaterial* material = FindOrLoadMaterial(m_AnimatedMaterials[i]))
        {
            material->UpdateTime(now);
            ++i;
        }
        else
            m_AnimatedMaterials.erase(m_AnimatedMaterials.begin() + static_cast<ptrdiff_t>(i));
    }
}

int32_t SubstanceSystem::IntegrateResults()
{
    int32_t integrated = 0;
    // A batch is one material's outputs. With 100 materials waiting, three calls integrate 40, 40
    // and 20.
    while (integrated < kMaxBatchesPerUpdate && !m_ResultsAwaitingUpload.empty())
    {
        const auto batch = m_ResultsAwaitingUpload.begin();
        ++integrated;
        ProceduralMaterial* material = FindLoaded<ProceduralMaterial>(batch->first);
        for (auto& [textureID, output] : batch->second)
        {
            if (material != nullptr)
            {
                if (auto* texture = FindLoaded<ProceduralTexture>(textureID))
                    texture->UploadSubstanceOutput(output, GetOutputBufferSize(output.pixels));
            }
            // Freed and counted down even when the material or texture is gone, since the buffer
            // has no other owner by now and IsProcessing would stay true.
            FreeOutputBuffer(output.pixels);
            m_PendingResults.fetch_sub(1);
        }
        if (material != nullptr)
            material->OnGenerationIntegrated();
        m_ResultsAwaitingUpload.erase(batch);
    }
    return integrated;
}

void SubstanceSystem::WaitForProcessing(SubstanceProgress* progress)
{
    m_Waiting.store(true);
    int32_t remaining = m_PendingLinkCount.load();
    // Added to the total rather than assigned, so one progress object can span several waits.
    if (progress != nullptr)
        progress->total += static_cast<float>(remaining);
    const bool onMainThread = CurrentThreadIsMainThread();
    while (IsProcessing())
    {
        // Off the main thread this only polls, and relies on the main thread to keep calling
        // Update.
        if (onMainThread)
            Update(false);
        if (progress != nullptr)
        {
            const int32_t now = m_PendingLinkCount.load();
            // Links finished since the last poll are added to done. With a total of 10 and the
            // count falling from 10 to 7, done becomes 3 and a scale of 0.5 reports 0.15.
            progress->done = std::min(progress->done + static_cast<float>(remaining - now), progress->total);
            if (progress->output != nullptr)
                *progress->output = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
            remaining = now;
        }
        Thread::Sleep(kWaitPollSeconds);
    }
    m_Waiting.store(false);
}
