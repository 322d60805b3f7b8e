#pragma once

class EnlightenRuntimeManager;

// The realtime GI module: the kit's memory allocator and the one runtime manager, made at start-up
// and gone at shutdown. The manager is the engine's IEnlighten (GetEnlightenRuntimeManager), and
// its per-frame update runs from the player loop's GI hook.
void InitializeGIModule();
// Safe to call when the module was never started.
void CleanupGIModule();
bool HasEnlightenRuntimeManager();
// The module's manager, or null outside start-up and shutdown.
EnlightenRuntimeManager* GetGIModuleManager();
// The player loop's GI hook.
void GIModuleFrameUpdate();
