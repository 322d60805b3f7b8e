/*
 * Keeps one path point in step with the path that owns it. Changing the path takes the point out
 * of the old one and adds it to the new one, and both handle setters end in SetHandle, which
 * stores the value and marks the path dirty. Handles are kept in local space; the global accessors
 * only convert through the transform. The position setters do not mark the path themselves: Update
 * finds the move by comparing world positions.
 */
#include "Game/Views/Presentation/BezierPathPoint.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/BezierPath.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Vector3;

void BezierPathPoint::set_Path(BezierPath* value)
{
    if (KestrumEngine::Object::op_Implicit(path))
        path->RemovePoint(this);
    // The field changes between the two calls, so RemovePoint still runs with the old path in
    // place and AddPoint with the new one. Setting the same path again removes the point and adds
    // it anew.
    path = value;
    if (KestrumEngine::Object::op_Implicit(path))
        path->AddPoint(this);
}

Vector3 BezierPathPoint::get_Position()
{
    return get_transform()->get_position();
}

void BezierPathPoint::set_Position(Vector3 value)
{
    get_transform()->set_position(value);
}

Vector3 BezierPathPoint::get_LocalPosition()
{
    return get_transform()->get_localPosition();
}

void BezierPathPoint::set_LocalPosition(Vector3 value)
{
    get_transform()->set_localPosition(value);
}

void BezierPathPoint::set_Handle1(Vector3 value)
{
    SetHandle(handle1, handle2, value);
}

void BezierPathPoint::set_Handle2(Vector3 value)
{
    SetHandle(handle2, handle1, value);
}

Vector3 BezierPathPoint::get_GlobalHandle1()
{
    return get_transform()->TransformPoint(handle1);
}

void BezierPathPoint::set_GlobalHandle1(Vector3 value)
{
    set_Handle1(get_transform()->InverseTransformPoint(value));
}

Vector3 BezierPathPoint::get_GlobalHandle2()
{
    return get_transform()->TransformPoint(handle2);
}

void BezierPathPoint::set_GlobalHandle2(Vector3 value)
{
    set_Handle2(get_transform()->InverseTransformPoint(value));
}

void BezierPathPoint::SetHandle(Vector3& handle, Vector3& other, Vector3 value)
{
    // An equal value ends here, before the style is applied: the other handle is not mirrored
    // again, and a None point stays None.
    if (value == handle)
        return;
    handle = value;
    // For a Connected point, setting handle1 to (1, 2, 0) makes handle2 (-1, -2, 0). A Broken
    // point keeps its other handle as it was.
    if (handleStyle == HandleStyle::Connected)
        other = -value;
    else if (handleStyle == HandleStyle::None)
        handleStyle = HandleStyle::Broken;
    MarkPathDirty();
}

void BezierPathPoint::MarkPathDirty()
{
    if (KestrumEngine::Object::op_Implicit(path))
        path->SetDirty();
}

void BezierPathPoint::Update()
{
    // While the path is dirty lastPosition is left alone, so a move made in that time is found by
    // the first Update after the flag is cleared.
    if (!KestrumEngine::Object::op_Implicit(path) || path->get_Dirty())
        return;
    const Vector3 position = get_Position();
    // These are world positions, so moving a parent counts too. lastPosition starts at zero, so a
    // point placed elsewhere marks its path at the first comparison.
    if (position != lastPosition)
    {
        path->SetDirty();
        lastPosition = position;
    }
}

CORVANE_DEFINE_ENUM(HandleStyle, GameAssembly, "", "HandleStyle", corvane::kClassPublic, CORVANE_ENUM_VALUE(Connected),
                    CORVANE_ENUM_VALUE(Broken), CORVANE_ENUM_VALUE(None))

CORVANE_DEFINE_CLASS(BezierPathPoint, GameAssembly, "", "BezierPathPoint", corvane::kClassPublic,
                     CORVANE_FIELD(path, corvane::kFieldPublic), CORVANE_FIELD(handleStyle, corvane::kFieldPublic),
                     CORVANE_FIELD(handle1, corvane::kFieldPublic), CORVANE_FIELD(handle2, corvane::kFieldPublic),
                     CORVANE_FIELD(lastPosition, corvane::kFieldPublic), CORVANE_METHOD(get_Path),
                     CORVANE_METHOD(set_Path), CORVANE_METHOD(get_Position), CORVANE_METHOD(set_Position),
                     CORVANE_METHOD(get_LocalPosition), CORVANE_METHOD(set_LocalPosition), CORVANE_METHOD(get_Handle1),
                     CORVANE_METHOD(set_Handle1), CORVANE_METHOD(get_Handle2), CORVANE_METHOD(set_Handle2),
                     CORVANE_METHOD(get_GlobalHandle1), CORVANE_METHOD(set_GlobalHandle1),
                     CORVANE_METHOD(get_GlobalHandle2), CORVANE_METHOD(set_GlobalHandle2), CORVANE_METHOD(Update))
