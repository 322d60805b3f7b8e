#pragma once

#include "Platform/PhysX/KitMath.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

// The engine's math values as the physics kit's and back; both are plain float records.
inline kit3d::Vec3 ToKit(const Vector3f& v)
{
    return kit3d::Vec3(v.x, v.y, v.z);
}

inline kit3d::Quat ToKit(const Quaternionf& q)
{
    return kit3d::Quat(q.x, q.y, q.z, q.w);
}

inline kit3d::Transform ToKit(const Vector3f& position, const Quaternionf& rotation)
{
    return kit3d::Transform(ToKit(position), ToKit(rotation));
}

inline Vector3f FromKit(const kit3d::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

inline Quaternionf FromKit(const kit3d::Quat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
