#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The 3D physics layer sits above the script bridge, so it hands the bridge the function that
// turns its collision report (the data of a message with parameter type 100004) into the script
// Collision object each receiving method gets. Installed at physics start-up, cleared (null) at
// its clean-up; without one the methods receive null. Main thread only.
typedef ScriptingObjectPtr (*CollisionMessageConverter)(const void* report);
void SetCollisionMessageConverter(CollisionMessageConverter converter);
