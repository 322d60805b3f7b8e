#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class BezierPath;

// How setting one handle of a point treats the other.
enum class HandleStyle : int32_t
{
    // The other handle mirrors the one set.
    Connected = 0,
    // The handles are independent.
    Broken = 1,
    // No handles yet: setting one makes the point Broken.
    None = 2,
};
CORVANE_DECLARE_ENUM(HandleStyle)

// One point of a Bezier path on its own child object, with its incoming (1) and outgoing (2)
// handles in the object's local space; a handle at zero is absent.
class BezierPathPoint : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BezierPathPoint, KestrumEngine::CorvaneBehaviour)

public:
    BezierPath* get_Path() { return path; }
    // Leaves the path it had (when that still lives) and joins the new one.
    void set_Path(BezierPath* value);
    KestrumEngine::Vector3 get_Position();
    void set_Position(KestrumEngine::Vector3 value);
    KestrumEngine::Vector3 get_LocalPosition();
    void set_LocalPosition(KestrumEngine::Vector3 value);
    KestrumEngine::Vector3 get_Handle1() { return handle1; }
    void set_Handle1(KestrumEngine::Vector3 value);
    KestrumEngine::Vector3 get_Handle2() { return handle2; }
    void set_Handle2(KestrumEngine::Vector3 value);
    KestrumEngine::Vector3 get_GlobalHandle1();
    void set_GlobalHandle1(KestrumEngine::Vector3 value);
    KestrumEngine::Vector3 get_GlobalHandle2();
    void set_GlobalHandle2(KestrumEngine::Vector3 value);
    bool HasHandle1() { return !(handle1 == KestrumEngine::Vector3::get_zero()); }
    bool HasHandle2() { return !(handle2 == KestrumEngine::Vector3::get_zero()); }

    // Marks the path dirty when the point moved since the last look.
    void Update();

    BezierPath* path = nullptr;
    HandleStyle handleStyle = HandleStyle::Connected;
    KestrumEngine::Vector3 handle1 = KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    KestrumEngine::Vector3 handle2 = KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);
    KestrumEngine::Vector3 lastPosition = KestrumEngine::Vector3(0.0f, 0.0f, 0.0f);

private:
    // Stores the value in the handle, applies the style to the other one, marks the path dirty.
    void SetHandle(KestrumEngine::Vector3& handle, KestrumEngine::Vector3& other, KestrumEngine::Vector3 value);
    void MarkPathDirty();
};
