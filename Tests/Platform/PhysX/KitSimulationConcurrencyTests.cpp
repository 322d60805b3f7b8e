/*
 * Steps a scene whose tasks run on real worker threads and checks that each step completes, that
 * the stacked boxes fall asleep and that all memory is given back. The scene hands its tasks to
 * ThreadPoolDispatcher, whose workers run and release them; the last release is DoneTask's, which
 * raises a flag the test thread waits for. Only then does the test fetch the results and begin the
 * next step. Teardown goes from actors to scene, dispatcher, physics and foundation.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitRigidBodyExt.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Tests/Platform/PhysX/KitTestDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

namespace kit3d::test
{
namespace
{
// Runs submitted tasks on its own worker threads, as a host job queue does.
class ThreadPoolDispatcher : public CpuDispatcher
{
public:
    // The threads start in the constructor's body, when all members are initialised, because Work
    // reads the queue and m_Stopping at once.
    explicit ThreadPoolDispatcher(uint32_t workers)
    {
        for (uint32_t index = 0; index < workers; ++index)
            m_Threads.emplace_back([this] { Work(); });
    }
    ~ThreadPoolDispatcher() override
    {
        {
            // Set under the mutex so that a worker between checking the condition and going to
            // sleep cannot miss the wake-up and block the join.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }
    // Only the pointer is queued, so a task must stay alive until a worker has released it.
    void submitTask(BaseTask& task) override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Queue.push_back(&task);
        }
        m_Wake.notify_one();
    }
    uint32_t getWorkerCount() const override { return static_cast<uint32_t>(m_Threads.size()); }

private:
    void Work()
    {
        for (;;)
        {
            BaseTask* task = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
                // The wait also ends when stopping, but a worker leaves only once the queue is
                // empty, so tasks already queued still run before the destructor returns.
                if (m_Queue.empty())
                    return;
                task = m_Queue.front();
                m_Queue.pop_front();
            }
            // Run outside the lock, so that workers really work in parallel and a task may submit
            // others; the mutex is not recursive. After release the task may be gone or in use
            // again, so it is not touched any more.
            task->run();
            task->release();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<BaseTask*> m_Queue;
    std::vector<std::thread> m_Threads;
    bool m_Stopping = false;
};

// The host's end-of-step task: a flag written by whichever worker ran and released it.
class DoneTask : public LightCpuTask
{
public:
    void run() override {}
    void release() override
    {
        // The base's release must finish before the flag goes up, because the test thread sets the
        // same task up again as soon as it sees it. The release store pairs with the acquire load
        // in the wait loop.
        LightCpuTask::release();
        done.store(true, std::memory_order_release);
    }
    const char* getName() const override { return "Completion Task"; }
    std::atomic<bool> done{false};
};
}

TEST(KitSimulationConcurrency, StepsOnWorkerThreadsEndWithTheCompletionTaskAndSettleTheBodies)
{
    CountingAllocator allocator;
    RecordingErrors errors;
    Foundation* foundation = createFoundation(kKitVersionCode, allocator, errors);
    ASSERT_NE(foundation, nullptr);
    Physics* physics = createBasePhysics(kKitVersionCode, *foundation, TolerancesScale());
    Material* material = physics->createMaterial(0.6f, 0.6f, 0.0f);
    {
        ThreadPoolDispatcher dispatcher(3);
        SceneDesc description;
        description.gravity = Vec3(0.0f, -9.81f, 0.0f);
        description.filterShader = &DefaultSimulationFilterShader;
        description.cpuDispatcher = &dispatcher;
        Scene* scene = physics->createScene(description);
        std::vector<RigidActor*> actors;
        RigidStatic* ground = physics->createRigidStatic(Transform(Vec3(0, -0.5f, 0)));
        ground->createShape(BoxGeometry(Vec3(50, 0.5f, 50)), &material, 1, eSIMULATION_SHAPE);
        scene->addActor(*ground);
        actors.push_back(ground);
        // Forty separate piles: enough pairs for several narrow-phase tasks at once.
        std::vector<RigidDynamic*> bodies;
        // Pile 11 stands at x = 3 * 3 = 9 and z = 1 * 3 = 3. Boxes one unit wide on a spacing of 3
        // never touch a neighbouring pile. The levels at 0.6, 1.7 and 2.8 leave gaps of 0.1, so
        // each pile first has to drop and settle.
        for (int pile = 0; pile < 40; ++pile)
        {
            for (int level = 0; level < 3; ++level)
            {
                RigidDynamic* body = physics->createRigidDynamic(
                    Transform(Vec3(float(pile % 8) * 3.0f, 0.6f + 1.1f * float(level), float(pile / 8) * 3.0f)));
                body->createShape(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), &material, 1, eSIMULATION_SHAPE);
                RigidBodyExt::setMassAndUpdateInertia(*body, 1.0f);
                scene->addActor(*body);
                actors.push_back(body);
                bodies.push_back(body);
            }
        }
        DoneTask completion;
        // 200 steps of 0.02 make four simulated seconds for the piles to come to rest.
        for (int step = 0; step < 200; ++step)
        {
            completion.setContinuation(*scene->getTaskManager(), nullptr);
            // Cleared before simulate, as a worker could finish the step and set the flag before
            // this thread goes on.
            completion.done.store(false);
            ASSERT_TRUE(scene->simulate(0.02f, &completion));
            // Gives up the test's own hold on the task, which can then run once the step's work is
            // done.
            completion.removeReference();
            while (!completion.done.load(std::memory_order_acquire))
                std::this_thread::yield();
            ASSERT_TRUE(scene->fetchResults(true));
        }
        for (RigidDynamic* body : bodies)
            EXPECT_TRUE(body->isSleeping());
        for (RigidActor* actor : actors)
            actor->release();
        scene->release();
    }
    physics->release();
    foundation->release();
    // The material is not released by hand, so a count of zero also requires the physics object to
    // have freed it.
    EXPECT_EQ(allocator.liveBlocks(), 0);
    EXPECT_TRUE(errors.take().empty());
}
}
