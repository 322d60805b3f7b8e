#pragma once

struct ModuleCallbacks;

// Registers the start-up and shutdown of every engine module of this build with the record, in a
// fixed module order; the player's start-up hands it to the record's RunInitializeOnce, which calls it once.
void RegisterAllModules(ModuleCallbacks& callbacks);
