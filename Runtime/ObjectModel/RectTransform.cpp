/*
 * Derives a rectangle and the local position from anchors, pivot, anchored position and size
 * delta, and passes changes down the hierarchy. RecalculateRect stores what
 * CalculateRectInParentSpace yields and reports what changed, and the notifying methods go on only
 * where the rectangle did. A reparent needs RecordBeforeReparent before the father changes and
 * RestoreAfterReparent afterwards.
 */
#include "Runtime/ObjectModel/RectTransform.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageIdentifiers.h"

namespace UI
{
namespace
{
RectTransform* AsRectTransform(Transform* transform)
{
    if (transform == nullptr || !ClassRegistry::IsDerivedFrom(transform->GetDynamicClassID(), RectTransform::kClassID))
        return nullptr;
    return static_cast<RectTransform*>(transform);
}

void SendDimensionsChanged(Transform& transform)
{
    if (Kestrum::GameObject* gameObject = transform.GetGameObjectPtr())
        gameObject->SendMessage(kOnRectTransformDimensionsChange);
}
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode),
      m_Rect(0.0f, 0.0f, 0.0f, 0.0f),
      m_AnchorMin(0.5f, 0.5f),
      m_AnchorMax(0.5f, 0.5f),
      m_AnchoredPosition(0.0f, 0.0f),
      m_SizeDelta(100.0f, 100.0f),
      m_Pivot(0.5f, 0.5f)
{
    m_SendsTransformChanged = true;
}

RectTransform::~RectTransform() = default;

int32_t RectTransform::GetDynamicClassID() const
{
    return kClassID;
}

void RectTransform::SupportedMessagesDidChange(uint32_t)
{
    m_SendsTransformChanged = true;
}

Rectf RectTransform::GetRect()
{
    // All zeros mark a rectangle not computed yet, so one that really is all zeros is recalculated
    // on each call.
    if (m_Rect.x == 0.0f && m_Rect.y == 0.0f && m_Rect.width == 0.0f && m_Rect.height == 0.0f)
        RecalculateRect();
    return m_Rect;
}

Rectf RectTransform::CalculateRectInParentSpace()
{
    RectTransform* father = AsRectTransform(GetParent());
    const Rectf parent = father != nullptr ? father->GetRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // Example for x: in a father at -200 with width 400, anchors 0 and 1 give -200 and 200. Size
    // delta -20, pivot 0.5 and anchored position 0 then give x = -200 + 10 = -190 and width 380.
    const Vector2f anchorMin(parent.x + parent.width * m_AnchorMin.x, parent.y + parent.height * m_AnchorMin.y);
    const Vector2f anchorMax(parent.x + parent.width * m_AnchorMax.x, parent.y + parent.height * m_AnchorMax.y);
    return Rectf(anchorMin.x + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
                 anchorMin.y + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y,
                 anchorMax.x - anchorMin.x + m_SizeDelta.x, anchorMax.y - anchorMin.y + m_SizeDelta.y);
}

Vector3f RectTransform::CalculateLocalPosition()
{
    const Rectf rect = CalculateRectInParentSpace();
    return Vector3f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y, m_LocalPosition.z);
}

int RectTransform::RecalculateRect()
{
    const Rectf inParent = CalculateRectInParentSpace();
    const Vector3f local(inParent.x + inParent.width * m_Pivot.x, inParent.y + inParent.height * m_Pivot.y,
                         m_LocalPosition.z);
    int result = 0;
    if (m_LocalPosition != local)
    {
        m_LocalPosition = local;
        m_PendingChangeMask |= kPositionChanged;
        SendTransformChanged(kPositionChanged | kLoadOrLayoutChange);
        result |= kLocalPositionChanged;
    }
    // Relative to the pivot the corner is minus size times pivot, so a pure move leaves the
    // rectangle the same apart from rounding. Children are placed from this rectangle alone, so a
    // changed position by itself need not reach them.
    const Rectf rect(inParent.x - local.x, inParent.y - local.y, inParent.width, inParent.height);
    if (rect != m_Rect)
    {
        m_Rect = rect;
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::RecalculateAndNotify()
{
    if ((RecalculateRect() & kRectChanged) == 0)
        return;
    RecalculateChildren();
    SendDimensionsChanged(*this);
}

void RectTransform::RecalculateChildren()
{
    const size_t count = GetChildrenCount();
    // Messages sent in the loop may change the child list: the second test covers removed
    // children, and the fixed count keeps added ones from extending the walk.
    for (size_t i = 0; i < count && i < GetChildrenCount(); ++i)
    {
        RectTransform* child = AsRectTransform(GetChild(i));
        if (child == nullptr || (child->RecalculateRect() & kRectChanged) == 0)
            continue;
        child->RecalculateChildren();
        SendDimensionsChanged(*child);
    }
}

RectTransform::ReparentRecord RectTransform::RecordBeforeReparent()
{
    // Braced initialisation runs left to right, so a recalculation started by GetRect is done
    // before the world position is read.
    return ReparentRecord{GetRect(), GetPosition()};
}

void RectTransform::RestoreAfterReparent(const ReparentRecord& record)
{
    RecalculateRect();
    // The width is the anchors' distance plus the size delta, so adding the lost width restores
    // it: 380 saved and 180 now raises the delta by 200.
    m_SizeDelta.x += record.rect.width - m_Rect.width;
    m_SizeDelta.y += record.rect.height - m_Rect.height;
    RecalculateRect();
    const Vector3f difference = record.worldPosition - GetPosition();
    const Matrix4x4f worldToLocal =
        GetParent() != nullptr ? GetParent()->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    m_AnchoredPosition.x += worldToLocal.Get(0, 0) * difference.x + worldToLocal.Get(0, 1) * difference.y +
                            worldToLocal.Get(0, 2) * difference.z;
    m_AnchoredPosition.y += worldToLocal.Get(1, 0) * difference.x + worldToLocal.Get(1, 1) * difference.y +
                            worldToLocal.Get(1, 2) * difference.z;
    RecalculateAndNotify();
}
}
