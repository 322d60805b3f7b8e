#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"

class b2Body;
class b2World;
class CollisionListener2D;
class ContactFilter2D;
class Physics2DManager;

// The one 2D world of the process, with the static ground body that carries the fixtures of
// colliders without a rigid body, and the contact listener and filter registered with it. Main
// thread only.
struct Physics2DWorldState
{
    Physics2DManager* manager;
    b2World* world;
    b2Body* groundBody;
    CollisionListener2D* listener;
    ContactFilter2D* filter;
};

// The gravity the world starts with until the settings are loaded.
inline constexpr Vector2f kDefaultGravity2D(0.0f, -9.81f);

// Null before InitializePhysics2D and after CleanupPhysics2D.
Physics2DWorldState* GetPhysics2DWorldState();

// The 2D settings class's start-up: the world state with its listener and filter, the world with
// gravity (0, -9.81), and the player loop's two 2D hooks. Needs the 2D physics manager in its slot
// (the module's start-up makes it); without it the error is logged and no world is made. Nothing
// happens when the world state exists already.
void InitializePhysics2D();
// Destroys the world, the listener, the filter and the record. The hooks stay set: they find no
// manager and do nothing.
void CleanupPhysics2D();

// A new world with the gravity, the listener and filter registered and a fresh ground body.
void CreatePhysics2DWorld(const Vector2f& gravity);
void DestroyPhysics2DWorld();
// After a scene unload: a world that holds nothing but a bare ground body is replaced by a fresh one
// with the settings' gravity; any other body, joint or ground-body fixture keeps the world.
void ResetPhysics2DWorldIfEmpty();

// Null while there is no world.
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
// The manager the world state holds (the one of the 2D physics slot at start-up).
Physics2DManager* GetPhysics2DWorldManager();
// True while Box2D steps the world: nothing may change it then.
bool IsPhysics2DWorldLocked();
