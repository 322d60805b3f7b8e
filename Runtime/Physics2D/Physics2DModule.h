#pragma once

struct ModuleCallbacks;

// The 2D physics module's place in the engine's module start-up and shutdown: its manager is made
// at engine start-up (before the 2D settings class starts the world) and destroyed at clean-up.
void RegisterPhysics2DModuleCallbacks(ModuleCallbacks& callbacks);
// Makes the manager and puts it in the 2D physics slot.
void CreatePhysics2DManager();
// Empties the slot and destroys the manager.
void DestroyPhysics2DManager();
