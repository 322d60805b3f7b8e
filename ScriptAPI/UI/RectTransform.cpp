/*
 * Reads and writes a rect transform's layout values through internal calls and derives the rest
 * from them: offsets, corners, edge placement and axis size. The derived setters compute new size
 * deltas and positions and write them back through the basic setters, so nothing is cached here. A
 * size delta is relative to the span between the anchors, which is why the sizing methods also
 * deal with anchors or the parent's rectangle. A static event carries a driven transform to its
 * handlers.
 */
#include "ScriptAPI/UI/RectTransform.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

namespace KestrumEngine
{
namespace
{
constexpr int32_t kCornerCount = 4;
constexpr char kLocalCornersMessage[] =
    "Calling GetLocalCorners with an array that is null or has less than 4 elements.";
constexpr char kWorldCornersMessage[] =
    "Calling GetWorldCorners with an array that is null or has less than 4 elements.";

using VectorGetter = void(RectTransform*, Vector2*);
using VectorSetter = void(RectTransform*, Vector2*);

Vector2 Filled(VectorGetter* native, RectTransform* self)
{
    Vector2 value{};
    native(self, &value);
    return value;
}

bool HasCorners(corvane::Array<Vector3>* corners, const char* message)
{
    // The null test comes first, since the length is read through the pointer. Longer arrays pass;
    // for a null or short one the error is logged and the callers write nothing.
    if (corners != nullptr && corners->GetLength() >= static_cast<size_t>(kCornerCount))
        return true;
    Debug::LogError(corvane::String::New(message));
    return false;
}
}

void ReapplyDrivenProperties::Invoke(RectTransform* driven)
{
    void* arguments[] = {driven};
    MulticastDelegate::Invoke(arguments);
}

Rect RectTransform::get_rect()
{
    Rect rect{};
    KS_INTERNAL_CALL("KestrumEngine.RectTransform::INTERNAL_get_rect(KestrumEngine.Rect&)", void(RectTransform*, Rect*))
    (this, &rect);
    return rect;
}

// Defines the getter and setter of one vector property. The name must be a string literal, because
// it is joined to its neighbours at compile time: "pivot" gives INTERNAL_get_pivot and
// INTERNAL_set_pivot.
#define KS_RECT_VECTOR(getter, setter, name)                                                                           \
    Vector2 RectTransform::getter()                                                                                    \
    {                                                                                                                  \
        return Filled(KS_INTERNAL_CALL("KestrumEngine.RectTransform::INTERNAL_get_" name "(KestrumEngine.Vector2&)",   \
                                       VectorGetter),                                                                  \
                      this);                                                                                           \
    }                                                                                                                  \
    void RectTransform::setter(Vector2 value)                                                                          \
    {                                                                                                                  \
        KS_INTERNAL_CALL("KestrumEngine.RectTransform::INTERNAL_set_" name "(KestrumEngine.Vector2&)", VectorSetter)   \
        (this, &value);                                                                                                \
    }

KS_RECT_VECTOR(get_anchorMin, set_anchorMin, "anchorMin")
KS_RECT_VECTOR(get_anchorMax, set_anchorMax, "anchorMax")
KS_RECT_VECTOR(get_anchoredPosition, set_anchoredPosition, "anchoredPosition")
KS_RECT_VECTOR(get_sizeDelta, set_sizeDelta, "sizeDelta")
KS_RECT_VECTOR(get_pivot, set_pivot, "pivot")
#undef KS_RECT_VECTOR

void RectTransform::set_anchoredPositionXYZ(Vector3 value)
{
    set_anchoredPosition(Vector2(value.x, value.y));
    // Read after the anchored position is set, so that x and y are written back as that call left
    // them; values read earlier would undo the move.
    const Vector3 local = get_localPosition();
    set_localPosition(Vector3(local.x, local.y, value.z));
}

Vector2 RectTransform::get_lowerOffset()
{
    return get_anchoredPosition() - Vector2::Scale(get_sizeDelta(), get_pivot());
}

// Moves the lower offset and leaves the upper one in place. On one axis with position 0, size
// delta 100 and pivot 0.5, the offsets are -50 and 50. Setting -30 makes the change 20, the size
// delta 80 and the position 10, so the offsets become -30 and 50.
void RectTransform::set_lowerOffset(Vector2 value)
{
    const Vector2 change = value - (get_anchoredPosition() - Vector2::Scale(get_sizeDelta(), get_pivot()));
    set_sizeDelta(get_sizeDelta() - change);
    set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(change, Vector2::get_one() - get_pivot()));
}

Vector2 RectTransform::get_upperOffset()
{
    return get_anchoredPosition() + Vector2::Scale(get_sizeDelta(), Vector2::get_one() - get_pivot());
}

void RectTransform::set_upperOffset(Vector2 value)
{
    // Taken before either write, because both values it is computed from are about to change. From
    // position 0, size delta 100 and pivot 0.5, setting 70 gives a change of 20, size delta 120
    // and position 10; the lower offset stays at -50.
    const Vector2 change =
        value - (get_anchoredPosition() + Vector2::Scale(get_sizeDelta(), Vector2::get_one() - get_pivot()));
    set_sizeDelta(get_sizeDelta() + change);
    set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(change, get_pivot()));
}

// Writes elements 0 to 3 without a check, so callers run HasCorners first. The corners go round
// the rectangle from (x0, y0), along y first, all at z 0.
void RectTransform::FillCorners(corvane::Array<Vector3>* corners)
{
    const Rect r = get_rect();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    (*corners)[0] = Vector3(x0, y0, 0.0f);
    (*corners)[1] = Vector3(x0, y1, 0.0f);
    (*corners)[2] = Vector3(x1, y1, 0.0f);
    (*corners)[3] = Vector3(x1, y0, 0.0f);
}

void RectTransform::GetCornersLocal(corvane::Array<Vector3>* corners)
{
    if (HasCorners(corners, kLocalCornersMessage))
        FillCorners(corners);
}

void RectTransform::GetCornersWorld(corvane::Array<Vector3>* corners)
{
    if (!HasCorners(corners, kWorldCornersMessage))
        return;
    // The local corners are written first and then replaced in place by their transformed points;
    // elements past the fourth are left alone.
    FillCorners(corners);
    for (int32_t i = 0; i < kCornerCount; ++i)
        (*corners)[i] = TransformPoint((*corners)[i]);
}

// Puts both anchors on the chosen edge, so the span between them is zero and the size delta is the
// size itself. The other axis keeps its values, because each vector is read, changed in one
// component and written back.
void RectTransform::SetEdgeInsetAndSize(Edge edge, float inset, float size)
{
    const int32_t axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool farEnd = edge == Edge::Right || edge == Edge::Top;
    const float end = farEnd ? 1.0f : 0.0f;
    Vector2 anchor = get_anchorMin();
    anchor.set_Item(axis, end);
    set_anchorMin(anchor);
    anchor = get_anchorMax();
    anchor.set_Item(axis, end);
    set_anchorMax(anchor);
    Vector2 sizeDelta = get_sizeDelta();
    sizeDelta.set_Item(axis, size);
    set_sizeDelta(sizeDelta);
    Vector2 position = get_anchoredPosition();
    const float pivot = get_pivot().get_Item(axis);
    // The inset runs inward, so it is negative at the far end. With inset 10, size 100 and pivot
    // 0.5, Left gives 10 + 50 = 60 and Right gives -10 - 50 = -60.
    position.set_Item(axis, farEnd ? -inset - (1.0f - pivot) * size : inset + pivot * size);
    set_anchoredPosition(position);
}

void RectTransform::SetAxisSize(Axis axis, float size)
{
    // The enum value is used directly as the vector index, so Horizontal and Vertical must stay
    // numbered like x and y.
    const int32_t index = static_cast<int32_t>(axis);
    Vector2 sizeDelta = get_sizeDelta();
    const float anchorSpan = get_anchorMax().get_Item(index) - get_anchorMin().get_Item(index);
    // The anchor span already supplies part of the size: with a parent 400 wide, anchors at 0.25
    // and 0.75 and a wanted size of 300, the delta is 300 - 400 * 0.5 = 100.
    sizeDelta.set_Item(index, size - ParentRectSize().get_Item(index) * anchorSpan);
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::ParentRectSize()
{
    Transform* parent = get_parent();
    // Comparing the exact class is enough, as RectTransform is sealed. With no such parent the
    // result is zero, and SetAxisSize then writes the wanted size unchanged.
    if (parent == nullptr || &parent->GetClass() != &CorvaneStaticClass() || !Object::op_Implicit(parent))
        return Vector2::get_zero();
    const Rect rect = static_cast<RectTransform*>(parent)->get_rect();
    return Vector2(rect.width, rect.height);
}

void RectTransform::add_reapplyDrivenProperties(System::MulticastDelegate* handler)
{
    // The cast runs before the assignment, so a combination of another delegate type raises and
    // leaves the event as it was.
    s_ReapplyDrivenProperties =
        StrictCast<ReapplyDrivenProperties>(System::MulticastDelegate::Combine(s_ReapplyDrivenProperties, handler));
}

void RectTransform::remove_reapplyDrivenProperties(System::MulticastDelegate* handler)
{
    s_ReapplyDrivenProperties =
        StrictCast<ReapplyDrivenProperties>(System::MulticastDelegate::Remove(s_ReapplyDrivenProperties, handler));
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // The event is read once into a local, so the null test and the call use the same delegate
    // even if a handler changes the event.
    if (ReapplyDrivenProperties* handlers = s_ReapplyDrivenProperties)
        handlers->Invoke(driven);
}

CORVANE_DEFINE_ENUM(RectTransform::Edge, KestrumEngineAssembly, "KestrumEngine", "Edge", corvane::kClassNestedPublic,
                    corvane::NestedIn<RectTransform>(), CORVANE_ENUM_VALUE(Left), CORVANE_ENUM_VALUE(Right),
                    CORVANE_ENUM_VALUE(Top), CORVANE_ENUM_VALUE(Bottom))
CORVANE_DEFINE_ENUM(RectTransform::Axis, KestrumEngineAssembly, "KestrumEngine", "Axis", corvane::kClassNestedPublic,
                    corvane::NestedIn<RectTransform>(), CORVANE_ENUM_VALUE(Horizontal), CORVANE_ENUM_VALUE(Vertical))
}

using KestrumEngine::ReapplyDrivenProperties;
using KestrumEngine::RectTransform;

CORVANE_DEFINE_CLASS(ReapplyDrivenProperties, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "ReapplyDrivenProperties", corvane::kClassNestedPublic | corvane::kClassSealed,
                     corvane::NestedIn<RectTransform>(), corvane::AbstractMethod<void(RectTransform*)>("Invoke"))
CORVANE_DEFINE_CLASS(RectTransform, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "RectTransform",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_ReapplyDrivenProperties, corvane::kFieldPrivate), CORVANE_METHOD(get_rect),
                     CORVANE_METHOD(get_anchorMin), CORVANE_METHOD(set_anchorMin), CORVANE_METHOD(get_anchorMax),
                     CORVANE_METHOD(set_anchorMax), CORVANE_METHOD(get_anchoredPosition),
                     CORVANE_METHOD(set_anchoredPosition), CORVANE_METHOD(get_sizeDelta), CORVANE_METHOD(set_sizeDelta),
                     CORVANE_METHOD(get_pivot), CORVANE_METHOD(set_pivot), CORVANE_METHOD(set_anchoredPositionXYZ),
                     CORVANE_METHOD(get_lowerOffset), CORVANE_METHOD(set_lowerOffset), CORVANE_METHOD(get_upperOffset),
                     CORVANE_METHOD(set_upperOffset), CORVANE_METHOD(GetCornersLocal), CORVANE_METHOD(GetCornersWorld),
                     CORVANE_METHOD(SetEdgeInsetAndSize), CORVANE_METHOD(SetAxisSize),
                     CORVANE_METHOD(add_reapplyDrivenProperties), CORVANE_METHOD(remove_reapplyDrivenProperties),
                     CORVANE_METHOD(SendReapplyDrivenProperties))
