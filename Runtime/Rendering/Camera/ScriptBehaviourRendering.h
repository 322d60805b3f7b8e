#pragma once

#include <cstdint>

// The link between script behaviours and rendering: behaviours with "OnRenderObject" in the camera
// manager's list, behaviours with "OnRenderImage" as image filters of their game object's camera.
void InstallRenderObjectHooks();
void RemoveRenderObjectHooks();
// Calls "OnRenderObject" on the behaviour when it still lives with its script instance.
void CallOnRenderObject(int32_t behaviourInstanceID);
