#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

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

    // What a sprite renderer's sprite says about the rectangle that fits it.
    struct SpriteFit
    {
        // The sprite's size in local units (rectangle over pixels-to-units).
        Vector2f size;
        // The lower-left corner of its local bounds at the origin, not flipped.
        Vector2f boundsMin;
    };
    // Answers the fit of a sprite renderer's sprite; false when its sprite resolves to nothing.
    typedef bool (*SpriteFitQuery)(Kestrum::Component& spriteRenderer, SpriteFit& fit);
    // Calls the script side's reapplying of driven properties for the rect transform.
    typedef void (*ReapplyDrivenPropertiesFunction)(RectTransform& rectTransform);

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    // The class's start-up: the "OnTransformChanged" handler and the old name of the anchored
    // position in stored files.
    static void InitializeClass();
    // Registers "m_Position" as the old name of "m_AnchoredPosition".
    static void RegisterRenamedFields();
    // Installed by the sprite class and the script bridge; null while they are absent.
    static void SetSpriteFitQuery(SpriteFitQuery query);
    static void SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction function);

    // Transform's awake, then the rectangle recomputed and announced, then the driven properties
    // reapplied.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Transform's reset (announced), then the initial anchors, anchored position, size delta and
    // pivot without recalculation.
    void Reset() override;
    // Fits the size to the sprite of a SpriteRenderer on the game object.
    void ResetWithContext() override;
    int32_t GetDynamicClassID() const override;
    // A rect transform always announces its changes.
    void SupportedMessagesDidChange(uint32_t mask) override;
    // A removed rect transform tells its hierarchy ("OnRectTransformRemoved"); driven properties
    // are reapplied in every case.
    void Deactivate(int32_t reason) override;

    // Serialized: the Transform part, then "m_AnchorMin", "m_AnchorMax", "m_AnchoredPosition",
    // "m_SizeDelta", "m_Pivot" ("Vector2f" each); the rectangle is computed, not stored.
    DECLARE_OBJECT_TRANSFER()

    // Setters store a value that differs beyond rounding (8e-5, or a millionth of the larger
    // value) and recompute the rectangle.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);
    // The handler of "OnTransformChanged": a new father recomputes the rectangle; a moved local
    // position becomes the anchored position that puts the pivot there.
    void OnTransformChanged(int32_t mask);
    void ResetSizeFromSpriteRenderer();
    // Through the installed script-side function, when the script manager runs.
    void SendReapplyDrivenProperties();

    // Bookkeeping of properties driven by another object: no state is kept.
    void SetDrivenByObject(int32_t) {}
    void SetDrivenProperties(int32_t) {}
    int32_t GetDrivenByObject() const { return 0; }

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
    // Stores the value and recomputes unless it equals the field within rounding.
    void SetValueAndNotify(Vector2f& field, const Vector2f& value);

    Rectf m_Rect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};
}
