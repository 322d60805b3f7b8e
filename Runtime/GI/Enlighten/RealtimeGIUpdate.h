#pragma once

class AtlasTextures;
class EnlightenRuntimeManager;

// The per-frame GI step on the main thread. It never waits for the kit: while an update run is in
// flight the whole frame is skipped and every queue keeps its contents. Otherwise it renders the
// pending albedo, applies queued emission colours, sends the environment and lights that changed,
// the GI settings and the rendered albedo, uploads the output textures the last run wrote, frees
// atlas records nobody uses, and asks the kit for the next run.
void UpdateRealtimeGI(EnlightenRuntimeManager& manager);

// Every pending albedo render, in GUID order; the queue is emptied.
void RenderPendingAlbedo(EnlightenRuntimeManager& manager);
// Every pending albedo upload, in GUID order ("Failed to issue albedo update." for one the kit
// cannot take, which is dropped); the queue is emptied.
void IssuePendingAlbedoUploads(EnlightenRuntimeManager& manager);
// Each dirty texture is uploaded once (Texture2D::Apply, still readable) and its flag cleared; a
// texture that is gone only loses its flag.
void UploadDirtyAtlasTextures(AtlasTextures& atlases);
// Records whose user and pending counts are both 0 are released and forgotten.
void ReleaseUnusedAtlasRecords(AtlasTextures& atlases);
