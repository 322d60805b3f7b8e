#pragma once

class IPhysics;

// Optional engine modules are reached only through process-wide slots: a module stores its
// interface object when it registers at start-up and clears the slot at its clean-up; callers
// fetch the slot every time and skip the work while it is empty. The slot does not own the object.
// Slots are written only at start-up and clean-up, so reads need no lock.

// The 3D physics module; null while no physics module is part of the build.
IPhysics* GetPhysicsModule();
void SetPhysicsModule(IPhysics* module);
