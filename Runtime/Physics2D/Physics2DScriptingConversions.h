#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

class BoxCollider2D;
class Collider2D;

// The native collider behind a script wrapper. A null wrapper, or one whose collider was
// destroyed, raises System.NullReferenceException into the calling script instead of returning.
Collider2D* ScriptingObjectToCollider2D(ScriptingObjectPtr wrapper);
BoxCollider2D* ScriptingObjectToBoxCollider2D(ScriptingObjectPtr wrapper);
