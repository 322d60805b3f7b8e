#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Transform.h"

#include <cstdint>

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine
{
class RectTransform;

// Told when a driven rect transform must have its driven values applied again.
class ReapplyDrivenProperties : public System::MulticastDelegate
{
    CORVANE_CLASS(ReapplyDrivenProperties, System::MulticastDelegate)
    void Invoke(RectTransform* driven);
};

// The layout transform of a UI element: two anchors in the parent's rectangle, a pivot, the
// pivot's position from the anchors and the size beyond the anchors' distance. The engine keeps
// the stored values; offsets, corners and edge placements are worked out here from them.
class RectTransform : public Transform
{
    CORVANE_CLASS(RectTransform, Transform)
    // Parent edges.
    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };
    // Component indices of a Vector2.
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);

    // The anchored position from x and y, the local z from z.
    void set_anchoredPositionXYZ(Vector3 value);
    // The lower-left and upper-right corners relative to their anchors; setting one moves that
    // corner only.
    Vector2 get_lowerOffset();
    void set_lowerOffset(Vector2 value);
    Vector2 get_upperOffset();
    void set_upperOffset(Vector2 value);
    // Lower-left, upper-left, upper-right and lower-right into the first four elements; a null or
    // shorter array is logged and left as it was.
    void GetCornersLocal(corvane::Array<Vector3>* corners);
    void GetCornersWorld(corvane::Array<Vector3>* corners);
    // Anchors the rectangle to one parent edge, inset from it, with the size along that axis.
    void SetEdgeInsetAndSize(Edge edge, float inset, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) { SetEdgeInsetAndSize(edge, inset, size); }
    // The size along the axis whatever the anchors' distance in the parent.
    void SetAxisSize(Axis axis, float size);

    static void add_reapplyDrivenProperties(System::MulticastDelegate* handler);
    static void remove_reapplyDrivenProperties(System::MulticastDelegate* handler);
    // Called by the engine by name.
    static void SendReapplyDrivenProperties(RectTransform* driven);

    static inline ReapplyDrivenProperties* s_ReapplyDrivenProperties = nullptr;

private:
    // The parent rect transform's size; (0, 0) under any other parent or none.
    Vector2 ParentRectSize();
    void FillCorners(corvane::Array<Vector3>* corners);
};
CORVANE_DECLARE_ENUM(RectTransform::Edge)
CORVANE_DECLARE_ENUM(RectTransform::Axis)
}
