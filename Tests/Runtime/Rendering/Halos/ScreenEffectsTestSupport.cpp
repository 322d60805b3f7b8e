/*
 * Sets up the scene, screen and device for tests of screen effects and takes them down again.
 * SetUp swaps the global screen manager and device for the fixture's own and makes a new camera
 * current; TearDown detaches the camera, waits for the jobs, clears the scene and then restores
 * the saved globals. The device notes each schedule of chunk jobs before passing it on.
 */
#include "Tests/Runtime/Rendering/Halos/ScreenEffectsTestSupport.h"

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Flares/FlareShader.h"
#include "Runtime/Rendering/GUI/GUITextureShader.h"
#include "Runtime/Rendering/Halos/HaloShader.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"

namespace kestrum::test
{
void JobCountingGfxDevice::ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests,
                                                         int32_t count, int32_t primitiveType,
                                                         DynamicVBOChunkHandle* chunk)
{
    std::vector<uint32_t> vertices;
    for (int32_t i = 0; i < count; ++i)
        vertices.push_back(requests[i].vertexCount);
    scheduledJobVertices.push_back(vertices);
    scheduledPrimitiveTypes.push_back(primitiveType);
    // The base call still runs, so counting does not replace the normal handling of the jobs.
    RecordingGfxDevice::ScheduleGfxJobsWithDependency(function, requests, count, primitiveType, chunk);
}

void DropScreenEffectShaders()
{
    for (const EngineShaderSource* source : {&kHaloShaderSource, &kFlareShaderSource, &kScreenTextureShaderSource})
        if (Shader* shader = GetEngineShader(*source))
            DeleteObjectImmediately(shader);
    // Forgetting comes after the loop, which still looks the shaders up to delete them.
    ForgetEngineShaders();
}

void ScreenEffectsTest::SetUp()
{
    SceneGraphTest::SetUp();
    m_PreviousScreen = GetScreenManager();
    SetScreenManager(&m_Screen);
    m_PreviousDevice = GetGfxDevice();
    SetGfxDevice(&m_Device);
    SetCurrentThreadAsMainThread();
    ShaderTagRegistry::Cleanup();
    ShaderTagRegistry::Initialize();
    Vellumor::ResetCurrentShaderName();
    Kestrum::GameObject* gameObject = NewGameObject("Camera");
    m_Roots.push_back(gameObject);
    m_Camera = AddNewComponent<Camera>(*gameObject);
    if (GetCameraManager() == nullptr)
        CreateCameraManager();
    GetCameraManager()->SetCurrentCamera(m_Camera);
}

void ScreenEffectsTest::TearDown()
{
    // The camera is detached while it still exists, and the jobs are waited for before the scene
    // and the device they may use go away.
    GetCameraManager()->SetCurrentCamera(nullptr);
    m_Device.WaitForAllGfxJobs();
    SceneGraphTest::TearDown();
    Vellumor::ResetCurrentShaderName();
    SetGfxDevice(m_PreviousDevice);
    SetScreenManager(m_PreviousScreen);
}
}
