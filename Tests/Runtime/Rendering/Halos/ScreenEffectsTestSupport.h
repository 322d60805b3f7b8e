#pragma once

#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <vector>

class Camera;

namespace kestrum::test
{
// A recording device that also keeps, per chunk-job schedule, the vertex count of each request.
class JobCountingGfxDevice : public RecordingGfxDevice
{
public:
    void ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests, int32_t count,
                                       int32_t primitiveType, DynamicVBOChunkHandle* chunk) override;

    std::vector<std::vector<uint32_t>> scheduledJobVertices;
    std::vector<int32_t> scheduledPrimitiveTypes;
};

// Deletes the engine shaders of halos, flares and GUI textures and forgets them: their passes keep
// state objects of the device they were built on, so the next test's device builds its own.
void DropScreenEffectShaders();

class EffectsScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
};

// A scene with one camera at the origin looking down world +z (view z = -world z), the camera
// manager's current camera, on a job-counting device with a job queue, with the shader machinery
// started so that the engine's own shaders build.
class ScreenEffectsTest : public SceneGraphTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Camera* m_Camera = nullptr;
    EffectsScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GfxDevice* m_PreviousDevice = nullptr;
    ScopedJobQueue m_Queue{4};
    JobCountingGfxDevice m_Device;
};
}
