#pragma once

struct ModuleCallbacks;

// Creates the particle module's interface object at engine start-up and frees it at clean-up.
void RegisterParticlesModuleCallbacks(ModuleCallbacks& callbacks);
void CreateParticlesModule();
void DestroyParticlesModule();
