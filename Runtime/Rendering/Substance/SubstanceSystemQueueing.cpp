// The main thread's share of the procedural-material system: posting materials for linking and
// computation, copying snapshots back, and serving the worker's requests for texture pixels.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>

namespace
{
constexpr uint8_t kOpaqueRed[4] = {255, 0, 0, 255};
constexpr int32_t kClearAllChannels = 3;
constexpr int32_t kExtractBlitMode = 2;
}

bool SubstanceSystem::QueueHoldsSnapshotCommand(SubstanceCommandType type, int32_t ownerID, SubstanceLinkedData* linked,
                                                ProceduralMaterialData** found)
{
    // Searches only commands not yet swapped to the worker, so a snapshot found here still belongs
    // to the main thread and may be overwritten. A non-null linked selects by linked data and
    // ignores ownerID; otherwise the owner decides.
    for (uint64_t i = 0; i < m_MainToWorker.GetCount(); ++i)
    {
        const SubstanceCommand& command = m_MainToWorker[i];
        // The type is tested before the payload is read, because other commands do not carry a
        // snapshot pointer.
        if (command.type != type)
            continue;
        auto* snapshot = command.GetPointer<ProceduralMaterialData>();
        if ((linked != nullptr && snapshot->linkedData == linked) ||
            (linked == nullptr && snapshot->ownerID == ownerID))
        {
            if (found != nullptr)
                *found = snapshot;
            return true;
        }
    }
    return false;
}

void SubstanceSystem::QueueSubstance(ProceduralMaterial& material, bool release)
{
    if (material.IsBroken())
        return;
    if (!material.CheckNotFrozen("QueueSubstance"))
        return;
    const ProceduralMaterialData& data = material.GetData();
    if (data.linkedData != nullptr)
    {
        SubstanceCommandType type = SubstanceCommandType::kCompute;
        if (release)
        {
            ReleaseHandleImages(data.linkedData->handle);
            // Materials can share linked data, so the search goes by that and not by owner: one
            // queued release serves them all. The 0 passed as owner is not looked at.
            if (QueueHoldsSnapshotCommand(SubstanceCommandType::kReleaseHandleMemory, 0, data.linkedData, nullptr))
                return;
            type = SubstanceCommandType::kReleaseHandleMemory;
        }
        else
        {
            ProceduralMaterialData* queued = nullptr;
            if (QueueHoldsSnapshotCommand(SubstanceCommandType::kCompute, data.ownerID, nullptr, &queued))
            {
                // One computation with the newest inputs, counted once.
                material.CopyDataTo(*queued);
                material.DecrementPendingGenerations();
                return;
            }
        }
        // The worker gets its own copy, so the main thread can go on changing the material while
        // the computation waits or runs.
        ProceduralMaterialData* snapshot = ProceduralMaterialData::CreateSnapshot();
        material.CopyDataTo(*snapshot);
        // The command takes over the snapshot only if the append succeeded; on failure it is
        // destroyed here, as nothing else refers to it.
        if (SubstanceCommand* command = PostToWorker(type))
            command->SetPointer(snapshot);
        else
            ProceduralMaterialData::DestroySnapshot(snapshot);
        return;
    }
    const bool playing = IsPlayModeActive();
    if (playing && IsGeneratedOnlyOnRequest(data.loadingBehavior))
        material.SetFlags(material.GetFlags() | kProceduralGenerateWhenRequested);
    // QueueLink returns true only when a link for this material was already waiting. The new
    // request then merges into that one and its pending generation is dropped, except for
    // bake-and-discard materials in play mode, which keep the count.
    if (QueueLink(material) && !(playing && data.loadingBehavior == kProceduralBakeAndDiscard))
        material.DecrementPendingGenerations();
}

// The result says whether a link command was already queued, not whether the call succeeded: a
// newly posted link gives false, as do a broken or already linked material and a failed append.
bool SubstanceSystem::QueueLink(ProceduralMaterial& material)
{
    const ProceduralMaterialData& data = material.GetData();
    if (material.IsBroken() || data.linkedData != nullptr)
        return false;
    if (QueueHoldsSnapshotCommand(SubstanceCommandType::kAddToLinkList, data.ownerID, nullptr, nullptr))
        return true;
    ProceduralMaterialData* snapshot = ProceduralMaterialData::CreateSnapshot();
    material.CopyDataTo(*snapshot);
    SubstanceCommand* command = PostToWorker(SubstanceCommandType::kAddToLinkList);
    if (command == nullptr)
    {
        ProceduralMaterialData::DestroySnapshot(snapshot);
        return false;
    }
    command->SetPointer(snapshot);
    // The next Update turns the count into a single kLinkPending command behind this one.
    m_LinkRequests.fetch_add(1);
    return false;
}

ProceduralMaterial* SubstanceSystem::CopyBack(ProceduralMaterialData* snapshot)
{
    Object* object = InstanceIDToObject(snapshot->ownerID);
    ProceduralMaterial* material = object != nullptr && object->GetClassID() == ProceduralMaterial::kClassID
                                       ? static_cast<ProceduralMaterial*>(object)
                                       : nullptr;
    // Takes ownership of the snapshot, which is destroyed even when its owner no longer exists;
    // the caller then gets null.
    if (material != nullptr)
        material->ApplySnapshot(*snapshot);
    ProceduralMaterialData::DestroySnapshot(snapshot);
    return material;
}

void SubstanceSystem::RegisterAnimated(ProceduralMaterial& material)
{
    if ((material.GetFlags() & kProceduralAnimated) == 0)
        return;
    const int32_t id = material.GetInstanceID();
    // IDs are stored instead of pointers, so AnimateMaterials can notice that a material is gone
    // and drop it. The search keeps an ID from being listed, and so updated, twice.
    if (std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), id) == m_AnimatedMaterials.end())
        m_AnimatedMaterials.push_back(id);
}

void SubstanceSystem::UnregisterAnimated(int32_t materialID)
{
    const auto found = std::find(m_AnimatedMaterials.begin(), m_AnimatedMaterials.end(), materialID);
    if (found != m_AnimatedMaterials.end())
        m_AnimatedMaterials.erase(found);
}

void SubstanceSystem::UnregisterMaterialFromHandle(void* kitHandle, int32_t materialID)
{
    ScopedMutexLock lock(m_HandleUsersMutex);
    m_HandleUsers[static_cast<substance::Handle*>(kitHandle)].erase(materialID);
}

void SubstanceSystem::ReleaseHandleImages(substance::Handle* handle)
{
    std::set<int32_t> users;
    {
        ScopedMutexLock lock(m_HandleUsersMutex);
        // The set is copied so that the mutex is not held while the materials free their images.
        users = m_HandleUsers[handle];
    }
    for (int32_t id : users)
    {
        Object* object = FindRegisteredObjectOnMainThread(id);
        if (object != nullptr && object->GetClassID() == ProceduralMaterial::kClassID)
            static_cast<ProceduralMaterial*>(object)->FreeInputImages();
    }
}

void SubstanceSystem::ServeTextureInputRequest()
{
    TextureInputRequest& request = m_TextureRequest;
    // The other fields are read only when pending is 1, the sign that a request has been posted.
    if (request.pending.load() != 1)
        return;
    Image& destination = *request.destination;
    Object* object = InstanceIDToObject(request.textureID);
    auto* texture = dynamic_cast<Texture*>(object);
    bool extracted = false;
    if (texture != nullptr)
    {
        // Each side is at least 1, so a texture reporting 0 x 0 asks for a 1 x 1 image.
        const int32_t width = std::max(texture->GetDataWidth(), 1);
        const int32_t height = std::max(texture->GetDataHeight(), 1);
        destination.SetFormatAndSize(width, height, kTexFormatRGBA32, true);
        // The image is still empty if it could not be sized, and the copy is then not tried.
        extracted = !destination.IsEmpty() && texture->CopyToImage(destination, kExtractBlitMode, true, 0);
        if (extracted)
        {
            if (texture->GetLightmapFormat() == ProceduralTexture::kTwoChannelNormalMap)
                destination.UnpackNormalMapAG();
            FlipImageY(destination);
        }
        else
        {
            const ProceduralMaterial* material = nullptr;
            if (Object* owner = FindRegisteredObjectOnMainThread(request.materialID);
                owner != nullptr && owner->GetClassID() == ProceduralMaterial::kClassID)
                material = static_cast<const ProceduralMaterial*>(owner);
            const char* name = material != nullptr ? material->GetName() : "";
            // Chooses the message: a texture that is not a Texture2D or not readable has no pixels
            // in memory to copy, while a readable one is reported as having a format that could
            // not be converted.
            const auto* texture2D = dynamic_cast<const Texture2D*>(texture);
            if (texture2D == nullptr || !texture2D->IsReadable())
                ErrorStringF(request.textureID,
                             "ProceduralMaterial(%s): Unexpected error (Texture input is not in RAM), try a reimport",
                             name);
            else
                ErrorStringF(request.textureID,
                             "ProceduralMaterial(%s): Texture input is compressed in undecompressable format, you "
                             "should switch it to RAW, then reimport the material",
                             name);
        }
    }
    // Reached for a missing texture too, without an error. The request is still answered with an
    // image: a failed copy of a 256 x 128 texture gives 256 x 128 red pixels, and an empty image
    // becomes one red pixel.
    if (!extracted)
    {
        if (destination.IsEmpty())
            destination.SetFormatAndSize(1, 1, kTexFormatRGBA32, true);
        ClearImage(destination, kOpaqueRed, kClearAllChannels);
    }
    // Cleared only once the image is ready: the worker wakes on any signal and tests the flag.
    request.pending.store(0);
    // LockMainQueue sleeps on this semaphore as well, so the flag and not the signal tells that
    // the image is ready.
    m_MainSemaphore.Signal();
}
