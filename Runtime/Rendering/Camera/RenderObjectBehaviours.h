#pragma once

#include <cstdint>

// The link between script behaviours with "OnRenderObject" and the camera manager's list.
void InstallRenderObjectHooks();
void RemoveRenderObjectHooks();
// Calls "OnRenderObject" on the behaviour when it still lives with its script instance.
void CallOnRenderObject(int32_t behaviourInstanceID);
