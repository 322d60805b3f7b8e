#pragma once

// The particle system class's hooks into the engine: its message handlers, the two player-loop
// steps, the one update after a scene load and the culling callback for particle renderers.
void RegisterParticleSystemCallbacks();
void UnregisterParticleSystemCallbacks();
