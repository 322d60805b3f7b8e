#pragma once

#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

namespace KestrumEngine
{
class Component;
class Transform;
}
class IClipClient;
class RectClipMask;

// The hierarchy searches that stencil masks, clip masks and masked graphics share.
class MaskQueries : public corvane::Object
{
    CORVANE_CLASS(MaskQueries, corvane::Object)
    using ClipMaskList = System::Collections::Generic::List<RectClipMask*>;

    // Every stencil client below the mask (not on its own object) counts its masks again.
    static void NotifyStencilChanged(KestrumEngine::Component* mask);
    // Every clip client on the mask's object and below it looks for its clip mask again.
    static void NotifyClipMaskChanged(KestrumEngine::Component* mask);
    // The transform of the nearest active canvas above (or on) the transform that sorts on its own,
    // else of the outermost one; none without a canvas.
    static KestrumEngine::Transform* FindSortingRoot(KestrumEngine::Transform* transform);
    // How many active stencil masks with an active graphic lie above the transform (its own do not
    // count), up to and including stopAfter.
    static int32_t CountMasksAbove(KestrumEngine::Transform* transform, KestrumEngine::Transform* stopAfter);
    // The nearest clip mask on the client's object or above it, enabled or not; on active objects only.
    static RectClipMask* FindClipMaskFor(IClipClient* client);
    // The clip masks of the mask's object and its ancestors, nearest first, enabled or not.
    static void CollectClipMasksAbove(RectClipMask* mask, ClipMaskList* list);
};
