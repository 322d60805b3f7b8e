#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"

class IPhysics2D;
class IRaycast;

// What the physics query natives check before a query reaches a module.

// Shorter query directions have no usable orientation.
inline constexpr float kMinimumQueryDirectionLength = 1e-5f;
// How far a 2D cast of infinite distance reaches.
inline constexpr float kPhysics2DInfiniteCastDistance = 100000.0f;

// The 3D query service, or null; the first query without one in the process logs that it cannot be
// answered.
IRaycast* GetPhysicsQueriesOrLog(const char* query);
// The 2D physics module, or null, reported the same way.
IPhysics2D* GetPhysics2DQueriesOrLog(const char* query);

// False, with a logged error naming the query, when the origin or direction holds a NaN or an
// infinity: a module would otherwise step along the ray without end or divide by its length.
bool IsQueryRayFinite(const char* query, const Vector3f& origin, const Vector3f& direction);
bool IsQueryRayFinite(const char* query, const Vector2f& origin, const Vector2f& direction);
// False, with a logged error naming the query, for a distance that is not a number (infinite
// distances are allowed: each query says how far it then casts).
bool IsQueryDistanceANumber(const char* query, float distance);
