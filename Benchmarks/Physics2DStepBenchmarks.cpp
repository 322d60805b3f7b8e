// One 2D fixed step with 256 moving boxes, each a Rigidbody2D with a BoxCollider2D on its own game
// object: the hand-over, Box2D's step, the write-back of every body's pose to its transform and the
// report. Baseline: the same bodies and boxes made in Box2D directly and stepped, with no transform
// to write.

#include "Benchmarks/BenchmarkRatios.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <vector>

namespace
{
constexpr int kBodyCount = 256;
constexpr int kBodiesPerRow = 16;
constexpr float kTimestep = 0.02f;
// The iteration counts go only to the direct Box2D step below, so changing them here alters the
// baseline alone. The timestep above goes to both benchmarks.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Spread so that no two boxes touch; each drifts slowly and never sleeps.
b2Vec2 PlaceOf(int index)
{
    // Fills a grid row by row: index 37 is column 5 of row 2 and lands at (10, 4). Centres are 2
    // units apart, which leaves a gap of 1 between the baseline's unit boxes.
    return b2Vec2(2.0f * static_cast<float>(index % kBodiesPerRow), 2.0f * static_cast<float>(index / kBodiesPerRow));
}

b2Vec2 VelocityOf(int index)
{
    // The remainders vary the drift between neighbours: index 37 gives 2 and 2, so (0.02, 0.02).
    return b2Vec2(0.01f * static_cast<float>(index % 7), 0.01f * static_cast<float>(index % 5));
}

void Physics2DManagerFixedStep(benchmark::State& state)
{
    kestrum::test::EnsureSceneGraphStarted();
    TimeManager* time = GetTimeManagerIfAny();
    // Remembers whether the time manager was made here, so that the end of the benchmark removes
    // only its own and leaves one that was already there in its slot.
    const bool ownTime = time == nullptr;
    if (ownTime)
    {
        time = static_cast<TimeManager*>(
            ClassRegistry::Produce(TimeManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        time->Reset();
        SetManagerInSlot(kTimeManagerSlot, time);
    }
    time->SetFixedTimestep(kTimestep);
    std::vector<Kestrum::GameObject*> objects;
    for (int i = 0; i < kBodyCount; ++i)
    {
        Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("box");
        const b2Vec2 place = PlaceOf(i);
        gameObject->GetTransform()->SetPosition(Vector3f(place.x, place.y, 0.0f));
        Rigidbody2D* body =
            static_cast<Rigidbody2D*>(AddComponent(*gameObject, Rigidbody2D::kClassID, nullptr, nullptr));
        AddComponent(*gameObject, BoxCollider2D::kClassID, nullptr, nullptr);
        // Without gravity the bodies keep their slow drift instead of speeding up as they fall;
        // the baseline's bodies have the same scale of 0.
        body->SetGravityScale(0.0f);
        // Box2D skips sleeping bodies, which would make later steps cheaper than the first ones.
        body->SetSleepMode(kRigidbody2DNeverSleep);
        // Set on the Box2D body directly, so that body must already exist at this point.
        body->GetBody()->SetLinearVelocity(VelocityOf(i));
        objects.push_back(gameObject);
    }
    Physics2DManager& manager = *GetPhysics2DWorldManager();
    for (auto _ : state)
        manager.FixedUpdate();
    state.SetItemsProcessed(state.iterations() * kBodyCount);
    for (Kestrum::GameObject* gameObject : objects)
        DestroyGameObjectHierarchy(*gameObject);
    if (ownTime)
    {
        // The slot is emptied before the manager is deleted, so it never points to a destroyed
        // object.
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(time);
    }
}

void Box2DWorldStep(benchmark::State& state)
{
    // The world has gravity, but each body's gravity scale of 0 cancels it.
    b2World world(b2Vec2(0.0f, -9.81f));
    b2PolygonShape box;
    // Box2D takes half extents, so this is a box of 1 by 1. CreateFixture clones the shape, which
    // lets one local shape serve all the bodies.
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < kBodyCount; ++i)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position = PlaceOf(i);
        definition.gravityScale = 0.0f;
        definition.allowSleep = false;
        b2Body* body = world.CreateBody(&definition);
        body->CreateFixture(&box, 1.0f);
        body->SetLinearVelocity(VelocityOf(i));
    }
    // No clean-up follows the loop, because the world's destructor frees its bodies and fixtures.
    for (auto _ : state)
        world.Step(kTimestep, kVelocityIterations, kPositionIterations);
    state.SetItemsProcessed(state.iterations() * kBodyCount);
}
}

BENCHMARK(Physics2DManagerFixedStep);
BENCHMARK(Box2DWorldStep);
KS_BENCHMARK_RATIO(Physics2DManagerFixedStep, Box2DWorldStep);
