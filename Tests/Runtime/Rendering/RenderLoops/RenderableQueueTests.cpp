// The forward runs draw the camera manager's renderables at their render-queue positions.

#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Renderable.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Writes its name into the log that the renderers of the fixture also write to, so one list shows
// how renderables and objects interleave.
class LoggingRenderable : public Renderable
{
public:
    LoggingRenderable(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void Render(const CullingOutput&, const ShaderPropertySheet*) override { m_Log.push_back(m_Name); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class RenderableQueueTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        // The manager may already exist from an earlier test and is not destroyed in TearDown, so
        // it is created only when there is none.
        if (GetCameraManager() == nullptr)
            CreateCameraManager();
    }
    void TearDown() override
    {
        // The renderables are members of the fixture and die with it, while the manager lives on.
        // They are removed here so that it keeps no pointers to them, including those a given test
        // did not add.
        for (LoggingRenderable* renderable : {&m_Halo, &m_Early, &m_Late, &m_Overlay})
            GetCameraManager()->RemoveRenderable(renderable);
        RenderLoopTest::TearDown();
    }
    Material* AtQueue(int32_t queue) { return MaterialWith(ShaderWith("Queued", "SubShader { PASS(Always) }"), queue); }

    LoggingRenderable m_Halo{m_Draws, "halo"};
    LoggingRenderable m_Early{m_Draws, "early"};
    LoggingRenderable m_Late{m_Draws, "late"};
    LoggingRenderable m_Overlay{m_Draws, "overlay"};
};

TEST_F(RenderableQueueTest, RenderablesDrawOnceAtTheirQueueAmongTheObjects)
{
    CameraManager& manager = *GetCameraManager();
    // Neither the renderables nor the renderers are added in queue order, so the expected sequence
    // can only come from sorting by queue.
    manager.AddRenderable(3000, &m_Halo);
    manager.AddRenderable(1000, &m_Early);
    manager.AddRenderable(2600, &m_Late);
    manager.AddRenderable(4000, &m_Overlay);
    AddRenderer("after", {AtQueue(3001)}, Vector3f(0, 0, 2));
    AddRenderer("before", {AtQueue(2999)}, Vector3f(0, 0, 2));
    // This object shares queue 3000 with the halo and must come after it.
    AddRenderer("same", {AtQueue(3000)}, Vector3f(0, 0, 2));
    AddRenderer("wall", {AtQueue(2000)}, Vector3f(0, 0, 2));
    Render();
    // A renderable goes before the objects of its own queue; the opaque run draws those of its
    // range only, the transparent run the rest up to its limit.
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"early", "wall/0", "late", "before/0", "halo", "same/0", "after/0",
                                                 "overlay"}));
}

TEST_F(RenderableQueueTest, RenderablesBeyondTheLastObjectOrWithSkippedHooks)
{
    GetCameraManager()->AddRenderable(3000, &m_Halo);
    GetCameraManager()->AddRenderable(5000, &m_Overlay);
    AddRenderer("before", {AtQueue(2999)}, Vector3f(0, 0, 2));
    Render();
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"before/0", "halo"})) << "queue 5000 lies beyond the runs";
    m_Draws.clear();
    Results().parameters.renderingPath = kRenderLoopPathForward;
    // The last argument skips the hooks. The halo at 3000 was drawn by the run above and is left
    // out now, while the object is still drawn.
    DoRenderLoop(*m_Context, kRenderLoopPathForward, Results(), nullptr, true);
    EXPECT_EQ(m_Draws, std::vector<std::string>{"before/0"});
}
}
