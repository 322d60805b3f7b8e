#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/Transform.h"

namespace UI
{
// The transform of user-interface objects: a rectangle placed inside the father's rectangle by two
// anchors (fractions of the father's rectangle), a pivot (a fraction of the own rectangle), the
// pivot's offset from the anchors and the size beyond the anchors' distance. The local position and
// the rectangle follow from these values.
class RectTransform : public Transform
{
public:
    typedef Transform Super;
    static constexpr int32_t kClassID = 224;
    static constexpr char kClassName[] = "RectTransform";

    // What RecalculateRect changed.
    enum RecalculateResult
    {
        kLocalPositionChanged = 1,
        kRectChanged = 2,
    };

    // The rectangle and world position saved before a reparent that keeps the world pose.
    struct ReparentRecord
    {
        Rectf rect;
        Vector3f worldPosition;
    };

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    int32_t GetDynamicClassID() const override;
    // A rect transform always announces its changes.
    void SupportedMessagesDidChange(uint32_t mask) override;

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Stores the value without recalculating (a merged transform's position becomes the source of
    // the anchored position).
    void SetAnchoredPositionWithoutNotification(const Vector2f& position) { m_AnchoredPosition = position; }

    // The own rectangle relative to the pivot, computed first while it is all zeros.
    Rectf GetRect();
    // (x, y, width, height) in the father's local space; a father that is no rect transform counts as
    // an all-zero rectangle.
    Rectf CalculateRectInParentSpace();
    // The local position the values imply, with the current local z.
    Vector3f CalculateLocalPosition();
    // Brings the local position and the rectangle in line with the values; returns RecalculateResult bits.
    int RecalculateRect();
    // RecalculateRect; when the rectangle changed, the children follow and the game object hears
    // "OnRectTransformDimensionsChange".
    void RecalculateAndNotify();
    void RecalculateChildren();

    ReparentRecord RecordBeforeReparent();
    // Keeps the saved rectangle size and world position after the new father is set.
    void RestoreAfterReparent(const ReparentRecord& record);

private:
    Rectf m_Rect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};
}
