// The worker's share of the procedural-material system: link passes, computations, memory
// budgets and the kit's callbacks.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Substance/ProceduralMaterialData.h"
#include "Runtime/Rendering/Substance/SubstanceComputation.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstanceLinking.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"

#include <algorithm>

namespace
{
constexpr uint64_t kDefaultActiveBudget = 0x4000000;
constexpr uint8_t kProcessorAvailable = 1;
constexpr uint8_t kProcessorReserved = 9;
constexpr size_t kOutputAlignment = 16;
}

// Links the waiting snapshots as one batch, then posts each one back. A snapshot also gets its
// generation queued, unless it is broken, or it generates only on request, play mode is on and its
// request flag is clear.
void SubstanceSystem::LinkPending()
{
    if (m_PendingLinks.empty())
        return;
    PackSubstances(*this, m_PendingLinks);
    bool someGenerate = false;
    const bool playing = IsPlayModeActive();
    for (ProceduralMaterialData* snapshot : m_PendingLinks)
    {
        const bool requestedOnly = IsGeneratedOnlyOnRequest(snapshot->loadingBehavior);
        if (snapshot->IsBroken() ||
            ((snapshot->flags & kProceduralGenerateWhenRequested) == 0 && playing && requestedOnly))
            PostSnapshot(SubstanceCommandType::kCopyBack, snapshot);
        else
        {
            PostSnapshot(SubstanceCommandType::kCopyBackAndQueue, snapshot);
            someGenerate |= !requestedOnly;
        }
    }
    if (someGenerate)
        PostMaterialID(SubstanceCommandType::kQueueAfterLink, m_PendingLinks.back()->ownerID);
    m_PendingLinks.clear();
    m_PendingLinkCount.store(0);
}

void SubstanceSystem::ComputeMaterial(ProceduralMaterialData* snapshot)
{
    if (!IsGenerationEnabled())
    {
        // The material is told even though nothing is computed, and the snapshot is destroyed here
        // because no copy-back will carry it.
        PostMaterialID(SubstanceCommandType::kDropGeneration, snapshot->ownerID);
        ProceduralMaterialData::DestroySnapshot(snapshot);
        return;
    }
    // Must be set before RunComputation: the kit's callbacks fill m_CurrentResults and search
    // m_CurrentSnapshot.
    m_CurrentSnapshot = snapshot;
    m_CurrentResults.clear();
    if (!snapshot->inputImages.empty() && snapshot->linkedData != nullptr)
    {
        SubstanceCommand user{};
        user.type = SubstanceCommandType::kAddHandleUser;
        user.SetPointer(snapshot->linkedData->handle);
        user.SetInteger(2, static_cast<uint32_t>(snapshot->ownerID));
        PostToMain(user);
    }
    const bool computed = RunComputation(*this, *snapshot, m_CurrentResults);
    if (!computed)
    {
        // Outputs completed before the failure still own their buffers; clearing the map alone
        // would leak them.
        for (auto& result : m_CurrentResults)
            FreeOutputBuffer(result.second.pixels);
        m_CurrentResults.clear();
    }

    // The copy-back, its results and a possible drop go in under one hold of the lock, so no other
    // appender can put a command between them.
    LockMainQueue();
    SubstanceCommand copyBack{};
    copyBack.type = SubstanceCommandType::kCopyBack;
    copyBack.SetPointer(snapshot);
    AppendToMainLocked(copyBack);
    for (const auto& [textureID, output] : m_CurrentResults)
    {
        SubstanceCommand result{};
        result.type = SubstanceCommandType::kAddResult;
        result.SetInteger(0, static_cast<uint32_t>(snapshot->ownerID));
        result.SetInteger(1, static_cast<uint32_t>(textureID));
        // The record is copied byte for byte, pixel pointer included. The buffer travels with the
        // command, so the map is later cleared without freeing it.
        memcpy(result.payload + SubstanceCommand::kRecordOffset, &output, sizeof(output));
        AppendToMainLocked(result);
    }
    // A generation that brings no texture back ends here, or the material would wait for it.
    if (!computed || m_CurrentResults.empty())
    {
        SubstanceCommand drop{};
        drop.type = SubstanceCommandType::kDropGeneration;
        drop.SetInteger(0, static_cast<uint32_t>(snapshot->ownerID));
        AppendToMainLocked(drop);
    }
    UnlockMainQueue();
    m_CurrentResults.clear();
    m_CurrentSnapshot = nullptr;
}

// Takes over the snapshot: its linked data, if there is any, falls to the inactive budget before
// the snapshot is destroyed.
void SubstanceSystem::ReleaseHandleMemory(ProceduralMaterialData* snapshot)
{
    if (snapshot->linkedData != nullptr)
        SetMemoryBudget(*snapshot->linkedData, false, false);
    ProceduralMaterialData::DestroySnapshot(snapshot);
}

// Levels 0, 1 and 2 give 64, 128 and 256 MiB, and level 3 gives 0. Other levels give 1, negative
// ones included, since the cast turns them into large numbers.
uint64_t SubstanceSystem::GetBudgetForLevel(int32_t level)
{
    switch (static_cast<uint32_t>(level))
    {
    case 0: return 0x4000000;
    case 1: return 0x8000000;
    case 2: return 0x10000000;
    case 3: return 0;
    default: return 1;
    }
}

// Mode 2 makes the table entries from half the processor count upwards available: with 8
// processors first is 4, so entries 0 to 3 are reserved. Mode 1 reserves just entry 0, and other
// modes reserve the whole table.
substance::HardwareResources SubstanceSystem::MakeHardwareResources(int32_t processorMode, int processorCount,
                                                                    uint64_t budget)
{
    substance::HardwareResources resources{};
    // At least 1, so entry 0 stays reserved even for a count of 0 or 1.
    const int first = std::max(1, std::max(processorCount, 0) / 2);
    for (size_t i = 0; i < substance::kProcessorCount; ++i)
    {
        const int index = static_cast<int>(i);
        const bool available = (processorMode == 2 && index >= first) || (processorMode == 1 && index > 0);
        resources.bytes[substance::kProcessorTableOffset + i] = available ? kProcessorAvailable : kProcessorReserved;
    }
    memcpy(resources.bytes + substance::kMemoryBudgetOffset, &budget, sizeof(budget));
    return resources;
}

// Picks the level for the active or inactive state and hands its budget to the kit. A raise moves
// budgetLevel up first: from level 1 to 2, active data goes from 128 to 256 MiB. Kit failures are
// only logged, so callers don't learn of them.
void SubstanceSystem::SetMemoryBudget(SubstanceLinkedData& data, bool active, bool raise)
{
    if (raise)
        ++data.budgetLevel;
    uint64_t budget = GetBudgetForLevel(active ? data.budgetLevel : data.inactiveBudgetLevel);
    // Past level 3 the table gives 1. Active data then gets 64 MiB instead, while inactive data
    // keeps the 1.
    if (active && budget == 1)
        budget = kDefaultActiveBudget;
    const substance::HardwareResources resources =
        MakeHardwareResources(m_ProcessorMode, GetCorePlatform().GetProcessorCount(), budget);
    if (m_Kit.SetHardwareResources(data.handle, resources) != substance::kOk)
        ErrorString("Failed to set substance memory budget");
    if (!raise && m_Kit.Start(data.handle, 0) != substance::kOk)
        ErrorString("Failed to update substance memory budget");
}

// Lowers the previous active record's budget, then sets the new one's. The exchange leaves the
// slot empty meanwhile and hands the reference it held to this call.
void SubstanceSystem::ActivateLinkedData(SubstanceLinkedData& data)
{
    // The active record holds a reference, so a material destroyed meanwhile cannot free it.
    SubstanceLinkedData* old = m_ActiveLinkedData.exchange(nullptr);
    // Handles are compared, not records: if both share one, the next call sets its budget anyway.
    if (old != nullptr && old->handle != data.handle)
        SetMemoryBudget(*old, false, false);
    SetMemoryBudget(data, true, false);
    // A record that was already active keeps the reference it has; adding another on each
    // activation would leak it.
    if (old != &data)
    {
        data.AddReference();
        if (old != nullptr)
            old->Release();
    }
    m_ActiveLinkedData.store(&data);
}

// On the main thread, with the worker busy, the release is passed to the worker, which keeps it
// from running beside the work at hand.
void SubstanceSystem::ReleaseHandle(substance::Handle* handle)
{
    if (handle == nullptr)
        return;
    if (CurrentThreadIsMainThread() && m_WorkerBusy.load() > 0)
    {
        if (SubstanceCommand* command = PostToWorker(SubstanceCommandType::kReleaseHandle))
        {
            command->SetPointer(handle);
            return;
        }
    }
    m_Kit.ReleaseHandle(handle);
}

void SubstanceSystem::ForgetLinkedData(SubstanceLinkedData& data)
{
    {
        ScopedMutexLock lock(m_HandleUsersMutex);
        m_HandleUsers.erase(data.handle);
    }
    // Clears the slot only while it still holds this record; another one activated meanwhile
    // stays.
    SubstanceLinkedData* expected = &data;
    m_ActiveLinkedData.compare_exchange_strong(expected, nullptr);
}

// Allocates an output buffer and records its size by address. A request for 0 bytes allocates 1
// but is recorded as 0, and alignments below 16 are raised to 16. A failed allocation records
// nothing and returns null.
void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* pixels =
        KS_MALLOC_ALIGNED(size == 0 ? 1 : size, std::max(alignment, kOutputAlignment), MemoryLabel::Substance);
    if (pixels == nullptr)
    {
        ErrorStringF("Could not allocate %d bytes in OnMalloc (SubstanceSystem)", static_cast<int>(size));
        return nullptr;
    }
    ScopedMutexLock lock(m_BufferSizesMutex);
    m_BufferSizes[pixels] = size;
    return pixels;
}

size_t SubstanceSystem::GetOutputBufferSize(const void* pixels)
{
    ScopedMutexLock lock(m_BufferSizesMutex);
    const auto found = m_BufferSizes.find(pixels);
    // An unknown address gives 0, the same answer as a buffer recorded with size 0.
    return found != m_BufferSizes.end() ? found->second : 0;
}

void SubstanceSystem::FreeOutputBuffer(void* pixels)
{
    if (pixels == nullptr)
        return;
    {
        // Erased before the memory is freed: afterwards another thread could be given the same
        // address, and its new entry would be the one removed.
        ScopedMutexLock lock(m_BufferSizesMutex);
        m_BufferSizes.erase(pixels);
    }
    KS_FREE(pixels, MemoryLabel::Substance);
}

void* SubstanceSystem::OnKitMalloc(void* user, size_t bytes, size_t alignment)
{
    return static_cast<SubstanceSystem*>(user)->OnMalloc(bytes, alignment);
}

// Takes over the finished pixel buffer. It is kept under its texture ID, or freed if the output
// UID is not among those in flight.
void SubstanceSystem::OnOutputCompleted(void* user, substance::Handle*, uint32_t outputUID,
                                        const substance::OutputTexture& output)
{
    auto& system = *static_cast<SubstanceSystem*>(user);
    const auto requested = system.m_OutputsInFlight.find(outputUID);
    if (requested == system.m_OutputsInFlight.end())
    {
        system.FreeOutputBuffer(output.pixels);
        return;
    }
    substance::OutputTexture& result = system.m_CurrentResults[requested->second.textureID];
    // A second output for the same texture replaces the first, whose buffer would leak. The
    // pointer comparison spares a buffer that is reported again.
    if (result.pixels != nullptr && result.pixels != output.pixels)
        system.FreeOutputBuffer(result.pixels);
    result = output;
}

// Requests an input texture's pixels and blocks until they arrive, so whoever serves the request
// must not be waiting for this computation. The early returns leave the image empty.
void SubstanceSystem::OnInputImageNeeded(void* user, substance::Handle*, substance::InputImage* image)
{
    auto& system = *static_cast<SubstanceSystem*>(user);
    ProceduralMaterialData* snapshot = system.m_CurrentSnapshot;
    *image = substance::InputImage{};
    if (snapshot == nullptr)
        return;
    // An input is recognised by the address of its kitImage, so inputImages must not be
    // reallocated while a computation runs.
    const auto input =
        std::find_if(snapshot->inputImages.begin(), snapshot->inputImages.end(),
                     [image](const ProceduralInputImage& candidate) { return &candidate.kitImage == image; });
    if (input == snapshot->inputImages.end())
        return;
    if (input->image == nullptr)
        input->image = KS_NEW(Image, MemoryLabel::Substance)();
    TextureInputRequest& request = system.m_TextureRequest;
    request.materialID = snapshot->ownerID;
    request.textureID = input->textureID;
    request.destination = input->image;
    // Raised last: a thread that sees 1 also sees the fields filled in above.
    request.pending.store(1);
    // Other wake-ups share the semaphore: only the cleared flag says the image is ready.
    while (request.pending.load() != 0)
        system.m_MainSemaphore.WaitForSignal();
    const Image& pixels = *input->image;
    image->pixels = pixels.GetImageData();
    // Negative sizes become 0 first, as the unsigned cast would turn them into huge ones.
    image->width = static_cast<uint32_t>(std::max(pixels.GetWidth(), 0));
    image->height = static_cast<uint32_t>(std::max(pixels.GetHeight(), 0));
    image->rowBytes = static_cast<uint32_t>(std::max(pixels.GetRowBytes(), 0));
}
