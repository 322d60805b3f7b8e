#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class Transform;
}
class KitRect;

// One edge's anchor: a target transform, the fraction across the target (0 its left or bottom
// side, 1 its right or top side) and a whole-pixel offset from that point.
class KitAnchorLink : public corvane::Object
{
    CORVANE_CLASS(KitAnchorLink, corvane::Object)

    static KitAnchorLink* New();
    static KitAnchorLink* New(float fraction);

    bool HasLiveTarget();
    void Assign(float newFraction, float offset);
    void Assign(KestrumEngine::Transform* target, float newFraction, float offset);
    // Anchors to whichever of the target's left, middle or right (0, 0.5, 1) lies nearest.
    void PickNearest(float a0, float a1, float a2);
    void PickNearest(float f0, float f1, float f2, float a0, float a1, float a2);
    // Sets the offset so that the anchored edge lands at x (y) of the parent's space.
    void SnapHorizontal(KestrumEngine::Transform* parent, float x);
    void SnapVertical(KestrumEngine::Transform* parent, float y);
    // The target's side midpoints (left, top, right, bottom) relative to the transform; null
    // without a target that has sides.
    corvane::Array<KestrumEngine::Vector3>* SidesRelativeTo(KestrumEngine::Transform* relativeTo);

    KestrumEngine::Transform* targetTransform = nullptr;
    float fraction = 0.0f;
    int32_t pixelOffset = 0;
    KitRect* targetRect = nullptr;
    KestrumEngine::Camera* targetCamera = nullptr;

private:
    float TargetCoordinate(KestrumEngine::Transform* parent, bool horizontal);
};
