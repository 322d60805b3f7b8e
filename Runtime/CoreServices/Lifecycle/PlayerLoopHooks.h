#pragma once

#include <cstdint>

// The optional modules' entry points into the frame. Every entry starts null; a module stores its
// functions from its start-up code and the player loop calls an entry only when it is set. The
// first group belongs to the modules of the frame, the second to engine systems that join the
// frame the same way (rendering, renderers, the platform layer's deliveries).
struct PlayerLoopHooks
{
    typedef void (*Step)();
    typedef void (*DisplayStep)(int32_t displayIndex);

    Step physicsFixedUpdate;
    Step physicsUpdate;
    Step physicsBeforeFirstFixedStep;
    Step physicsAfterRender;
    // Instead of the fixed steps' physics while the time scale is (nearly) zero.
    Step physicsPaused;
    Step physics2DFixedUpdate;
    Step physics2DUpdate;
    Step animationUpdate;
    Step textRenderingUpdate;
    Step particlesBeginUpdate;
    Step particlesEndUpdate;
    Step directorPrepareFrame;
    Step directorFixedStep;
    Step directorPhase0;
    Step directorPhase1;
    Step directorPhase2;
    Step directorPhase3;
    Step directorPhase4;
    Step directorPhase5;
    Step directorPhase6;
    Step speedTreeWindUpdate;
    Step globalIlluminationUpdate;
    Step webRequestsUpdate;
    Step canvasBatchUpdate;
    Step canvasLayoutUpdate;
    Step canvasWillRender;
    Step canvasRenderCameras;
    Step canvasRenderOverlay;
    DisplayStep canvasRenderDisplay;
    DisplayStep imguiRenderDisplay;
    Step imguiBeginFrame;

    // Main-thread completions of the background workers.
    Step backgroundWorkerCallbacks;
    // Downloaded asset-bundle data handed to the loads waiting for it.
    Step assetBundleStreamFeeders;
    // The renderer scene: early in a rendering frame, what was seen last frame becomes what was seen
    // the frame before (renderers no longer seen are told); per-frame lists after the frame.
    Step rendererSceneUpdateVisibility;
    Step rendererSceneEndFrame;
    // Releases pooled temporary render textures unused for more than maxAge frames.
    void (*releaseTemporaryRenderTextures)(int32_t maxAge);
    Step proceduralMaterialsUpdate;
    // The particle module's pre-renderer step, then the update of every queued renderer.
    Step renderersUpdate;
    Step skinnedMeshesUpdate;
    // Batch mode: every camera updated without rendering.
    Step updateCamerasWithoutRendering;
    Step renderOffscreenCameras;
    DisplayStep renderDisplayCameras;
    Step applyDeferredShaderChanges;
    // The platform layer: pending script notifications, and at most one Game Center callback.
    Step deliverPlatformNotifications;
    Step deliverGameCenterCallback;
};

constexpr int kPlayerLoopHookCount = 45;
static_assert(sizeof(PlayerLoopHooks) == kPlayerLoopHookCount * sizeof(void*), "one pointer per hook");

PlayerLoopHooks& GetPlayerLoopHooks();
