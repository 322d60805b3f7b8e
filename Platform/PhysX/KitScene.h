#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitQuery.h"
#include "Platform/PhysX/KitSimulationEvents.h"
#include "Platform/PhysX/KitTask.h"

#include <cstdint>

// A scene: the actors that simulate together, the step that advances them on the host's task
// dispatcher, and the queries against their shapes.
namespace kit3d
{
class Actor;
class Cloth;
class RigidActor;
class Shape;
class StepPipeline;

enum SceneFlag : uint32_t
{
    eSCENE_ENABLE_ACTIVETRANSFORMS = 2,
    eSCENE_ENABLE_CCD = 4,
    eSCENE_ADAPTIVE_FORCE = 16,
};

struct SceneDesc
{
    Vec3 gravity;
    SimulationFilterShader filterShader = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
    SimulationEventCallback* simulationEventCallback = nullptr;
    CpuDispatcher* cpuDispatcher = nullptr;
    uint32_t flags = 0;
    float contactMargin = 0.01f;
    int32_t frictionType = 0;
    float contactCorrelationDistance = 0.025f;
    float bounceThresholdVelocity = 2.0f;
    float frictionOffsetThreshold = 0.04f;
    int32_t staticStructure = 1;
    int32_t dynamicStructure = 1;
    uint32_t dynamicTreeRebuildRateHint = 100;
    uint32_t solverBatchSize = 128;
    uint32_t nbContactDataBlocks = 0;
    uint32_t maxNbContactDataBlocks = 65536;
    uint32_t contactReportStreamBufferSize = 8192;
    uint32_t ccdMaxPasses = 1;
    float wakeCounterResetValue = kWakeCounterResetValueDefault;

    static constexpr float kWakeCounterResetValueDefault = 0.4f;
    // A scene needs a filter shader and a dispatcher, finite gravity and positive limits.
    bool isValid() const;
};

class Scene
{
public:
    Scene(const SceneDesc& description);
    ~Scene();

    void addActor(Actor& actor);
    void removeActor(Actor& actor, bool wakeOnLostTouch = true);
    uint32_t getNbActors(uint32_t types) const;
    uint32_t getActors(uint32_t types, Actor** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    void setGravity(const Vec3& gravity);
    const Vec3& getGravity() const { return m_Description.gravity; }
    void setBounceThresholdVelocity(float velocity);
    float getBounceThresholdVelocity() const { return m_Description.bounceThresholdVelocity; }
    void setSimulationEventCallback(SimulationEventCallback* callback) { m_EventCallback = callback; }
    SimulationEventCallback* getSimulationEventCallback() const { return m_EventCallback; }
    uint32_t getFlags() const { return m_Description.flags; }
    const SceneDesc& getDescription() const { return m_Description; }
    TaskManager* getTaskManager() { return &m_TaskManager; }

    // Starts a step of elapsedTime seconds on the dispatcher; the completion task (when given)
    // runs once all of the step's work is done. False (reported) while a step runs or for a time
    // that is not positive and finite.
    bool simulate(float elapsedTime, BaseTask* completionTask = nullptr, void* scratch = nullptr,
                  uint32_t scratchSize = 0, bool controlSimulation = true);
    // True once the running step finished; true without one.
    bool checkResults(bool block = false) const;
    // Ends the step: hands the step's events to the event callback on the calling thread. With
    // block false it answers false while the step still runs; with block true it waits.
    bool fetchResults(bool block = false);

    // The shapes the ray meets within distance, through the filter. A non-finite origin or
    // direction, or a direction that is not of unit length, meets nothing.
    bool raycast(const Vec3& origin, const Vec3& unitDirection, float distance, RaycastCallbackBase& hits,
                 uint16_t hitFlags = ePOSITION | eNORMAL | eDISTANCE, const QueryFilterData& filterData = {},
                 QueryFilterCallback* filterCallback = nullptr) const;
    // The shapes that overlap the geometry at the pose, through the filter (touches only).
    bool overlap(const Geometry& geometry, const Transform& pose, OverlapCallbackBase& hits,
                 const QueryFilterData& filterData = {}, QueryFilterCallback* filterCallback = nullptr) const;

    void release();

    // The rigid actors in the order they were added (the order queries visit them in); cloths are
    // kept apart, and step on their own before the rigid actors.
    const KitArray<Actor*>& actorsInternal() const { return m_Actors; }
    bool isSimulatingInternal() const { return m_Simulating; }
    // A shape leaves the scene (detached, or its actor removed): its pairs are forgotten.
    void forgetShapeInternal(const Shape& shape);
    // A shape detached from an actor of this scene: the removal reports of the next fetch still
    // name it, so it is freed after that fetch (or with the scene).
    void releaseShapeAfterFetchInternal(Shape& shape);

private:
    bool refuseWhileSimulating(const char* operation) const;
    void freeReleasedShapes();

    SceneDesc m_Description;
    SimulationEventCallback* m_EventCallback;
    TaskManager m_TaskManager;
    KitArray<Actor*> m_Actors;
    KitArray<Cloth*> m_Cloths;
    KitArray<Shape*> m_ReleasedShapes;
    StepPipeline* m_Pipeline;
    bool m_Simulating = false;
};
}
