#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The script classes the 3D layer makes objects of, looked up once per script domain.
struct PhysicsScriptingClasses
{
    ScriptingClassPtr characterController;
    ScriptingClassPtr clothSphereColliderPair;
    ScriptingClassPtr collider;
    ScriptingClassPtr collision;
    ScriptingClassPtr contactPoint;
    ScriptingClassPtr controllerColliderHit;
    ScriptingClassPtr raycastHit;
};

// The current table: built on first use while a script domain exists (then rebuilt at every domain
// load and freed at unload); null while no domain exists. A missing Collision or
// ControllerColliderHit class is logged at each build; the others are optional and stay null
// quietly. Main thread only.
const PhysicsScriptingClasses* GetPhysicsScriptingClasses();
