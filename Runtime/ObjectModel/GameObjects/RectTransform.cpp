/*
 * Derives a rectangle and a local position from anchors, anchored position, size delta and pivot,
 * measured against the father's rectangle. Setters store a value and recalculate; a changed
 * rectangle is passed down to the children before its own game object hears of the new dimensions.
 * The link also runs backwards: when the local position is moved from elsewhere, the
 * transform-changed handler folds the move into the anchored position. A mask bit on the position
 * messages sent from here keeps the two directions from feeding each other. Reparenting is
 * bracketed by a record taken before and a restore afterwards.
 */
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace UI
{
namespace
{
// Gives null both for a null transform and for a plain Transform, so callers treat "no father" and
// "father without a rectangle" alike.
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

constexpr int32_t kSpriteRendererClassID = 212;
const Vector2f kInitialAnchor(0.5f, 0.5f);
const Vector2f kInitialAnchoredPosition(0.0f, 0.0f);
const Vector2f kInitialSizeDelta(100.0f, 100.0f);
const Vector2f kInitialPivot(0.5f, 0.5f);

// Both hooks stay null until their setters run, so each use tests for null first.
RectTransform::SpriteFitQuery s_SpriteFitQuery = nullptr;
RectTransform::ReapplyDrivenPropertiesFunction s_ReapplyDrivenProperties = nullptr;

// The absolute floor of 8e-5 rules up to a magnitude of 80; above that the relative part takes
// over, for example 0.001 at 1000.
bool ApproximatelyEqual(float a, float b)
{
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8e-5f);
    return std::fabs(a - b) < tolerance;
}

void HandleTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(static_cast<int32_t>(data->value.integerValue));
}
}

void RectTransform::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterRenamedFields();
}

void RectTransform::SetSpriteFitQuery(SpriteFitQuery query)
{
    s_SpriteFitQuery = query;
}

void RectTransform::SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction function)
{
    s_ReapplyDrivenProperties = function;
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode),
      m_Rect(0.0f, 0.0f, 0.0f, 0.0f),
      m_AnchorMin(kInitialAnchor),
      m_AnchorMax(kInitialAnchor),
      m_AnchoredPosition(kInitialAnchoredPosition),
      m_SizeDelta(kInitialSizeDelta),
      m_Pivot(kInitialPivot)
{
    m_SendsTransformChanged = true;
}

RectTransform::~RectTransform() = default;

void RectTransform::AwakeFromLoad(int32_t awakeMode)
{
    Transform::AwakeFromLoad(awakeMode);
    RecalculateAndNotify();
    SendReapplyDrivenProperties();
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = kInitialAnchor;
    m_AnchorMax = kInitialAnchor;
    m_AnchoredPosition = kInitialAnchoredPosition;
    m_SizeDelta = kInitialSizeDelta;
    m_Pivot = kInitialPivot;
}

void RectTransform::ResetWithContext()
{
    ResetSizeFromSpriteRenderer();
}

// Without a sprite renderer nothing changes. With one, a missing or failing query gives a size of
// 1 by 1.
void RectTransform::ResetSizeFromSpriteRenderer()
{
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Kestrum::Component* renderer =
        gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(kSpriteRendererClassID) : nullptr;
    if (renderer == nullptr)
        return;
    SpriteFit fit{};
    if (s_SpriteFitQuery == nullptr || !s_SpriteFitQuery(*renderer, fit))
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    SetSizeDelta(fit.size);
    // Places the pivot at the origin of the sprite's bounds: a minimum of (-1, -2) with size (4,
    // 4) gives (0.25, 0.5). A zero extent would divide by zero, so the pivot is then kept.
    if (fit.size.x != 0.0f && fit.size.y != 0.0f)
        SetPivot(Vector2f(-fit.boundsMin.x / fit.size.x, -fit.boundsMin.y / fit.size.y));
}

void RectTransform::Deactivate(int32_t reason)
{
    Transform::Deactivate(reason);
    // The removal message goes out only when the component is being removed, not on an ordinary
    // deactivation.
    if (reason == kWillRemoveComponentDeactivate)
    {
        MessageData data;
        SendMessageToHierarchy(kOnRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (s_ReapplyDrivenProperties != nullptr)
        s_ReapplyDrivenProperties(*this);
}

// A change within tolerance on both axes is dropped entirely: the field keeps its old value and
// nothing is recalculated.
void RectTransform::SetValueAndNotify(Vector2f& field, const Vector2f& value)
{
    if (ApproximatelyEqual(field.x, value.x) && ApproximatelyEqual(field.y, value.y))
        return;
    field = value;
    RecalculateAndNotify();
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetValueAndNotify(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetValueAndNotify(m_AnchorMax, value);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    SetValueAndNotify(m_AnchoredPosition, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetValueAndNotify(m_SizeDelta, value);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    SetValueAndNotify(m_Pivot, value);
}

void RectTransform::OnTransformChanged(int32_t mask)
{
    // A new father means a new reference rectangle, so the stored anchor values are kept and the
    // position follows from them.
    if ((mask & kParentingChanged) != 0)
    {
        RecalculateAndNotify();
        return;
    }
    // RecalculateRect marks its own moves with kLoadOrLayoutChange; without this test they would
    // be taken for outside moves and written back.
    if ((mask & kPositionChanged) == 0 || (mask & (kLoadOrLayoutChange | kSiblingOrderChanged)) != 0)
        return;
    // The anchored position shifts by the gap between the actual and the calculated pivot point.
    // If the calculation gives x = 10 from an anchored x of 10 and the local x is now 25, the
    // result is 25 + 10 - 10 = 25.
    const Rectf inParent = CalculateRectInParentSpace();
    SetAnchoredPosition(
        Vector2f(m_LocalPosition.x + m_AnchoredPosition.x - (inParent.x + inParent.width * m_Pivot.x),
                 m_LocalPosition.y + m_AnchoredPosition.y - (inParent.y + inParent.height * m_Pivot.y)));
}

int32_t RectTransform::GetDynamicClassID() const
{
    return kClassID;
}

// The mask is ignored because this class handles kOnTransformChanged itself, whatever the other
// components support.
void RectTransform::SupportedMessagesDidChange(uint32_t)
{
    m_SendsTransformChanged = true;
}

Rectf RectTransform::GetRect()
{
    // An all-zero rectangle stands for "not calculated yet", so one that really is all zero is
    // recalculated on each call. The calculation asks the father's GetRect, which can climb
    // further up in the same way.
    if (m_Rect.x == 0.0f && m_Rect.y == 0.0f && m_Rect.width == 0.0f && m_Rect.height == 0.0f)
        RecalculateRect();
    return m_Rect;
}

// A father rectangle of (-100, -50, 200, 100), both anchors and the pivot at 0.5, anchored
// position (10, 0) and size delta (100, 100) give (-40, -50, 100, 100). With anchors 0 and 1 the
// size delta is added to the father's size: -20 on a width of 200 gives 180.
Rectf RectTransform::CalculateRectInParentSpace()
{
    RectTransform* father = AsRectTransform(GetParent());
    const Rectf parent = father != nullptr ? father->GetRect() : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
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
    // Stored relative to the pivot, so a pure move leaves it the same apart from rounding.
    // Children depend on this rectangle alone, which is why callers go on to them only for
    // kRectChanged.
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
    // Children come first, so handlers of the dimensions message find them already up to date.
    RecalculateChildren();
    SendDimensionsChanged(*this);
}

void RectTransform::RecalculateChildren()
{
    const size_t count = GetChildrenCount();
    // Handlers may alter the child list: the first bound leaves out children added meanwhile, the
    // second stops the index running past a shortened list.
    for (size_t i = 0; i < count && i < GetChildrenCount(); ++i)
    {
        RectTransform* child = AsRectTransform(GetChild(i));
        // A plain Transform ends the descent, and so does a child whose rectangle stayed the same.
        if (child == nullptr || (child->RecalculateRect() & kRectChanged) == 0)
            continue;
        child->RecalculateChildren();
        SendDimensionsChanged(*child);
    }
}

RectTransform::ReparentRecord RectTransform::RecordBeforeReparent()
{
    return ReparentRecord{GetRect(), GetPosition()};
}

void RectTransform::RestoreAfterReparent(const ReparentRecord& record)
{
    RecalculateRect();
    // The size is the anchor span plus the size delta, so adding the lost difference restores it:
    // 100 before and 150 now lowers the delta by 50.
    m_SizeDelta.x += record.rect.width - m_Rect.width;
    m_SizeDelta.y += record.rect.height - m_Rect.height;
    RecalculateRect();
    const Vector3f difference = record.worldPosition - GetPosition();
    const Matrix4x4f worldToLocal =
        GetParent() != nullptr ? GetParent()->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // Only the matrix's 3 by 3 part is applied, since the difference is a direction and must not
    // pick up a translation.
    m_AnchoredPosition.x += worldToLocal.Get(0, 0) * difference.x + worldToLocal.Get(0, 1) * difference.y +
                            worldToLocal.Get(0, 2) * difference.z;
    m_AnchoredPosition.y += worldToLocal.Get(1, 0) * difference.x + worldToLocal.Get(1, 1) * difference.y +
                            worldToLocal.Get(1, 2) * difference.z;
    RecalculateAndNotify();
}
}
