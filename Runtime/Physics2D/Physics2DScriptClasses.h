#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>

struct RaycastHit2D;

// A hit as script code holds it: the engine's record with the collider's script object in place of
// the collider.
struct ScriptingRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptingRaycastHit2D) == 40, "one array element of script code");

// The script classes the 2D layer makes objects of, looked up once per script domain.
struct Physics2DScriptClasses
{
    ScriptingClassPtr collision2D;
    ScriptingClassPtr contactPoint2D;
    ScriptingClassPtr raycastHit2D;
};

// The current table: built on first use while a script domain exists (then rebuilt at every domain
// load and freed at unload); null while no domain exists. A missing Collision2D class is logged at
// each build; the other two are optional and stay null quietly. Main thread only.
const Physics2DScriptClasses* GetPhysics2DScriptClasses();

ScriptingRaycastHit2D ConvertRaycastHit2DToScripting(const RaycastHit2D& hit);
// The hits as a script array of RaycastHit2D, in order, each collider as its script object; an
// empty array for no hits, null only when script code has no RaycastHit2D class.
ScriptingArrayPtr ConvertRaycastHits2DToScripting(const RaycastHit2D* hits, size_t count);
