#pragma once

namespace kit3d
{
class Cooking;
class Physics;
class Scene;
}

class PhysicsManager;

// The 3D physics kit's process-wide objects: foundation, physics object, cooking and the main
// scene, made once at engine start-up and released at shutdown. Without them (the kit could not
// start) every accessor answers null and the physics layer does nothing that needs the kit.

// Engine start-up: kit objects, the ray-query service, the main scene, the frame hooks and the
// scene-unload callback. A kit that cannot start logs "Couldn't load physics"; the hooks are still
// installed.
void InitializePhysics();
// Engine shutdown: releases everything in reverse order.
void CleanupPhysics();

kit3d::Physics* GetPhysicsSDK();
kit3d::Scene* GetPhysicsScene();
kit3d::Cooking* GetPhysicsCooking();

// Makes the main scene (adaptive force only when asked) and its default material.
void CreatePhysicsScene(bool adaptiveForce);
void ReleasePhysicsScene();
// After a scene unload: an emptied main scene is made anew, with the settings' adaptive force.
void ResetPhysicsSceneIfEmpty(PhysicsManager& manager);
// The vehicle step of each fixed step, before the scene steps.
void UpdateVehicles(float fixedTimestep);
