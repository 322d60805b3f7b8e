/*
 * Runs the main-thread share of realtime GI for one frame. UpdateRealtimeGI first makes sure that
 * a kit manager exists and is idle, then drains the manager's queues, hands the inputs to the kit,
 * moves finished output into textures and ends with Tick. The helpers either swap a queue out and
 * work through it or walk the atlas records; they make no busy check themselves and rely on the
 * one in UpdateRealtimeGI.
 */
#include "Runtime/GI/Enlighten/RealtimeGIUpdate.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GI/Enlighten/AtlasTextures.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpload.h"
#include "Runtime/GI/Enlighten/GIEnvironmentUpdate.h"
#include "Runtime/GI/Enlighten/GILightUpdates.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Rendering/Lighting/GISettings.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <utility>
#include <vector>

void RenderPendingAlbedo(EnlightenRuntimeManager& manager)
{
    OrderedGuidQueue& pending = manager.GetPendingAlbedoRenders();
    if (pending.Empty())
        return;
    // A render may queue again; what it queues waits for the next frame.
    OrderedGuidQueue renders;
    std::swap(renders, pending);
    // Iterates the local queue because an Insert into the vector being walked could invalidate its
    // iterators.
    for (const Hash128& guid : renders)
        manager.RenderSystemAlbedo(guid);
}

void IssuePendingAlbedoUploads(EnlightenRuntimeManager& manager)
{
    OrderedGuidQueue& pending = manager.GetPendingAlbedoUploads();
    if (pending.Empty())
        return;
    OrderedGuidQueue uploads;
    std::swap(uploads, pending);
    for (const Hash128& guid : uploads)
        if (!manager.IssueAlbedoUpdate(guid))
            ErrorString("Failed to issue albedo update.");
}

void UploadDirtyAtlasTextures(AtlasTextures& atlases)
{
    atlases.ForEachRecord([&atlases](const Hash128&, AtlasTextureRecord& record) {
        for (int index = 0; index < AtlasTextureRecord::kTextureCount; ++index)
        {
            // Test and clear are one atomic step, so a flag set after the exchange survives for
            // the next pass, whereas a separate clear could wipe it.
            if (!record.dirty[index].exchange(false))
                continue;
            if (Texture2D* texture = atlases.GetTexture(record, index))
                texture->Apply(false, false);
        }
    });
}

void ReleaseUnusedAtlasRecords(AtlasTextures& atlases)
{
    std::vector<Hash128> unused;
    atlases.ForEachRecord([&unused](const Hash128& hash, AtlasTextureRecord& record) {
        // Both counts must be 0: a record with no users but a pending count of 1 stays.
        if (record.userCount.load() == 0 && record.pendingCount.load() == 0)
            unused.push_back(hash);
    });
    // Released only after the walk, so no record is removed while ForEachRecord is still visiting
    // them.
    for (const Hash128& hash : unused)
        atlases.Release(hash);
}

void UpdateRealtimeGI(EnlightenRuntimeManager& manager)
{
    const GISettings& settings = EnlightenRuntimeManager::GetCurrentGISettings();
    if (!settings.m_EnableRealtimeLightmaps || manager.GetUpdateManager() == nullptr)
        return;
    if (EnlightenRuntimeManager::ComputeWorkerThreadCount(manager.GetProcessorCount()) !=
        manager.GetWorkerThreadCount())
        manager.RecreateUpdateManager();
    // Fetched after the possible recreation, since an earlier pointer could name the replaced
    // manager; the result may also be null.
    HLRTManager* kit = manager.GetUpdateManager();
    if (kit == nullptr || kit->IsBusy())
        return;
    RenderPendingAlbedo(manager);
    ApplyPendingEmissions(manager);
    UpdateEnvironment(kit, settings, GetRenderSettingsIfAny(), manager.GetEnvironmentGuid(),
                      manager.GetEnvironmentResolution(), manager.GetEnvironmentBuffer(),
                      manager.GetLastEnvironmentHash());
    UpdateLights(kit, manager.GetCurrentLights(), manager.GetLightFalloffTable());
    manager.ApplyGISettings(false);
    IssuePendingAlbedoUploads(manager);
    // Before the tick: once a run is in flight the kit's threads write the textures and their flags.
    UploadDirtyAtlasTextures(manager.GetAtlasTextures());
    ReleaseUnusedAtlasRecords(manager.GetAtlasTextures());
    kit->Tick();
}
