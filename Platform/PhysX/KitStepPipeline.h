#pragma once

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitContactGeneration.h"
#include "Platform/PhysX/KitSimulationEvents.h"
#include "Platform/PhysX/KitTask.h"

#include <atomic>
#include <functional>
#include <unordered_map>

// One scene step as tasks on the host's dispatcher: the broad phase finds the pairs of shapes
// whose bounds meet (sweep and prune) and asks the filter shader about each new pair; narrow-phase
// tasks make the pairs' contacts in parallel; the solve task pushes the bodies apart, integrates
// them, puts resting islands to sleep and records the step's events, then hands over to the
// caller's completion task.
namespace kit3d
{
class Scene;

struct StepShape
{
    Shape* shape;
    RigidActor* actor;
    // Null for a static actor.
    RigidDynamic* body;
    Transform pose;
    Bounds3 bounds;
    uint32_t attributes;
    bool trigger;
    // Moves this step: an awake dynamic body or a kinematic one.
    bool moving;
};

// What the scene remembers of a pair of shapes between steps.
struct PairState
{
    uint16_t pairFlags = 0;
    bool suppressed = false;
    bool touching = false;
    uint32_t lastStep = 0;
    uint32_t shapeIds[2] = {0, 0};
    Shape* shapes[2] = {nullptr, nullptr};
    // Warm start: the last step's impulses at points kept in the first body's frame.
    uint32_t pointCount = 0;
    Vec3 localPoints[Manifold::kMaxPoints];
    float normalImpulses[Manifold::kMaxPoints] = {};
    Vec3 frictionImpulses[Manifold::kMaxPoints];
    // The closing speed at impact of a fast approach stopped at the surface last step: this step
    // bounces with it.
    float pendingBounceSpeed = 0.0f;
};

struct StepPair
{
    uint32_t shape0;
    uint32_t shape1;
    PairState* state;
    Manifold manifold;
    bool touching;
};

struct StepEvents
{
    KitArray<TriggerPair> triggers;
    KitArray<ContactPairHeader> contactHeaders;
    KitArray<ContactPair> contactPairs;
    // The contact pairs' streams, each padded to 16 bytes, its impulses after it.
    KitArray<uint8_t> contactStreams;
    // Where each contact pair's stream starts in contactStreams.
    KitArray<uint32_t> contactStreamStarts;
    KitArray<Actor*> woken;
    KitArray<Actor*> fellAsleep;
    void clear();
};

class StepPipeline
{
public:
    static constexpr uint32_t kMaxNarrowPhaseTasks = 8;

    explicit StepPipeline(Scene& scene);

    // Starts the step; the completion task (may be null) gains one reference until the step ends.
    void start(float elapsedTime, BaseTask* completionTask);
    bool isFinished() const { return m_Finished.load(std::memory_order_acquire); }
    // After the step: hands the recorded events to the callback (may be null) on this thread.
    void deliverEvents(SimulationEventCallback* callback);
    // A shape leaves the scene: its pairs are forgotten; touching trigger pairs report their loss
    // at the start of the next step with the removed shape flagged.
    void forgetShape(const Shape& shape);

private:
    template<void (StepPipeline::*Work)(uint32_t)>
    class StageTask : public LightCpuTask
    {
    public:
        StageTask() = default;
        void bind(StepPipeline& pipeline, const char* name, uint32_t index)
        {
            m_Pipeline = &pipeline;
            m_Name = name;
            m_Index = index;
        }
        void run() override { (m_Pipeline->*Work)(m_Index); }
        const char* getName() const override { return m_Name; }

    private:
        StepPipeline* m_Pipeline = nullptr;
        const char* m_Name = "";
        uint32_t m_Index = 0;
    };

    void runBroadPhase(uint32_t);
    void runNarrowPhase(uint32_t slice);
    void runSolve(uint32_t);
    void gatherShapes();
    void addBody(RigidDynamic& body);
    void findPairs();
    // Wakes resting bodies whose bounds meet a moving one; true when any woke.
    bool wakeTouchedBodies();
    void updateSleep();
    PairState* pairStateFor(uint32_t first, uint32_t second, bool create);
    void recordPairEvents();
    void recordSleepEvents();

    Scene& m_Scene;
    float m_ElapsedTime = 0.0f;
    uint32_t m_StepIndex = 0;
    uint32_t m_NarrowTaskCount = 0;
    std::atomic<bool> m_Finished{true};
    StageTask<&StepPipeline::runBroadPhase> m_BroadPhase;
    StageTask<&StepPipeline::runNarrowPhase> m_NarrowPhase[kMaxNarrowPhaseTasks];
    StageTask<&StepPipeline::runSolve> m_Solve;
    KitArray<StepShape> m_Shapes;
    KitArray<int32_t> m_ShapeBodies;
    KitArray<RigidDynamic*> m_Bodies;
    KitArray<StepPair> m_Pairs;
    KitArray<uint32_t> m_SortedShapes;
    std::unordered_map<uint64_t, PairState, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       KitStlAllocator<std::pair<const uint64_t, PairState>>>
        m_PairStates;
    StepEvents m_Events;
    KitArray<TriggerPair> m_RemovedTriggerPairs;
};
}
