#pragma once

// Registers the start-up and shutdown of every engine module of this build with the module
// callbacks, once per process; the engine start-up runs them.
void RegisterAllModules();
