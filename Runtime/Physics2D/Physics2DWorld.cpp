/*
 * Creates, replaces and destroys the 2D world and gives the rest of the engine access to it. One
 * static record holds the world, its ground body, the listener, the filter and the manager. The
 * record, listener and filter last from start-up to clean-up, while the world and ground body
 * inside it can be replaced. The player loop's hooks reach the manager through the same record,
 * and the accessors answer null or false when it is absent.
 */
#include "Runtime/Physics2D/Physics2DWorld.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

namespace
{
Physics2DWorldState* s_WorldState = nullptr;

void FixedUpdatePhysics2D()
{
    if (Physics2DManager* manager = GetPhysics2DWorldManager())
        manager->FixedUpdate();
}

void UpdatePhysics2D()
{
    if (Physics2DManager* manager = GetPhysics2DWorldManager())
        manager->Update();
}
}

Physics2DWorldState* GetPhysics2DWorldState()
{
    return s_WorldState;
}

void InitializePhysics2D()
{
    if (s_WorldState != nullptr)
        return;
    Physics2DManager* manager = static_cast<Physics2DManager*>(GetPhysics2DManager());
    KS_ERROR_RETURN_IF(manager == nullptr, , "The 2D physics cannot start: the 2D physics module has no manager");
    s_WorldState = KS_NEW(Physics2DWorldState, MemoryLabel::Physics)();
    s_WorldState->listener = KS_NEW(CollisionListener2D, MemoryLabel::Physics)();
    s_WorldState->filter = KS_NEW(ContactFilter2D, MemoryLabel::Physics)();
    s_WorldState->manager = manager;
    // The listener and filter have to be in the record by now, since the new world registers both.
    CreatePhysics2DWorld(kDefaultGravity2D);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DFixedUpdate = &FixedUpdatePhysics2D;
    hooks.physics2DUpdate = &UpdatePhysics2D;
}

void CleanupPhysics2D()
{
    if (s_WorldState == nullptr)
        return;
    // The world goes first because it still points to the listener and filter and may call the
    // listener while its bodies are destroyed.
    DestroyPhysics2DWorld();
    // The manager is only borrowed from its module, so it is cleared and not deleted.
    s_WorldState->manager = nullptr;
    KS_DELETE(s_WorldState->listener, MemoryLabel::Physics);
    KS_DELETE(s_WorldState->filter, MemoryLabel::Physics);
    KS_DELETE(s_WorldState, MemoryLabel::Physics);
    s_WorldState = nullptr;
}

void CreatePhysics2DWorld(const Vector2f& gravity)
{
    if (s_WorldState == nullptr || s_WorldState->world != nullptr)
        return;
    b2World* world = KS_NEW(b2World, MemoryLabel::Physics)(b2Vec2(gravity.x, gravity.y));
    world->SetContactListener(s_WorldState->listener);
    world->SetContactFilter(s_WorldState->filter);
    s_WorldState->world = world;
    // A default definition gives a static body at the origin.
    const b2BodyDef groundDefinition;
    s_WorldState->groundBody = world->CreateBody(&groundDefinition);
}

void DestroyPhysics2DWorld()
{
    if (s_WorldState == nullptr || s_WorldState->world == nullptr)
        return;
    // DestroyBody reports the end of touching contacts to the listener, which the world's
    // destructor does not do. Box2D does not allow this call during a step.
    s_WorldState->world->DestroyBody(s_WorldState->groundBody);
    s_WorldState->groundBody = nullptr;
    KS_DELETE(s_WorldState->world, MemoryLabel::Physics);
    s_WorldState->world = nullptr;
}

void ResetPhysics2DWorldIfEmpty()
{
    b2World* world = GetPhysics2DWorld();
    // The ground body counts as one, so a count of 1 means that no other body exists.
    if (world == nullptr || world->GetBodyCount() > 1 || world->GetJointCount() != 0)
        return;
    const b2Body* ground = s_WorldState->groundBody;
    if (ground->GetFixtureList() != nullptr || ground->GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    const Vector2f gravity = settings != nullptr ? settings->GetGravity() : kDefaultGravity2D;
    // Only the world and ground body are replaced, so pointers to them taken before this call no
    // longer hold afterwards.
    DestroyPhysics2DWorld();
    CreatePhysics2DWorld(gravity);
}

b2World* GetPhysics2DWorld()
{
    return s_WorldState != nullptr ? s_WorldState->world : nullptr;
}

b2Body* GetPhysics2DGroundBody()
{
    return s_WorldState != nullptr ? s_WorldState->groundBody : nullptr;
}

Physics2DManager* GetPhysics2DWorldManager()
{
    return s_WorldState != nullptr ? s_WorldState->manager : nullptr;
}

bool IsPhysics2DWorldLocked()
{
    const b2World* world = GetPhysics2DWorld();
    return world != nullptr && world->IsLocked();
}
