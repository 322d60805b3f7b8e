#pragma once

// The player's part of a replacing scene load (the loaded scenes' objects go before the new scene
// awakes: UnloadSceneObjects of the object model).

// Settles engine-wide state for the new scene: the after-load callbacks, then
// ResetEngineStateAfterSceneLoad.
void PlayerAfterSceneLoad();
// Unused temporary render textures released, device state and log-once memory forgotten, the
// script heap collected, renderers updated, physics woken (unless the caller does it), the
// after-load delayed calls run and the quality level applied again.
enum class PhysicsWake
{
    kHere,
    kByCaller,
};
void ResetEngineStateAfterSceneLoad(PhysicsWake physicsWake);
