#pragma once

#include <cstdint>
#include <type_traits>

class BaseRenderer;

// One renderer as the renderer scene lists it for culling. The bounds live in a parallel array.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    // The occlusion data's handle of a static renderer; -1 for none.
    int32_t occlusionHandle = -1;
    uint16_t lodGroupSetIndex = 0;
    uint16_t lodGroupIndex = 0;
    // The LOD levels the renderer belongs to; 0 when it is in no LOD group.
    uint32_t lodMask = 0;
    uint8_t disabled = 0;
    // The renderer's game object has behaviours that want "OnWillRenderObject".
    uint8_t needsWillRenderCallback = 0;
    // The renderer scene's bookkeeping: the handle waits in the pending bounds updates, and the
    // node was removed while the table was locked.
    uint8_t boundsDirty = 0;
    uint8_t removedWhileLocked = 0;
    uint8_t padding[4] = {};
};

static_assert(sizeof(SceneNode) == 32 && std::is_standard_layout_v<SceneNode>);
