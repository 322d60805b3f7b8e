// Shadows on a real OpenGL ES device: a cube above a plane lit by a light with hard shadows, culled
// and rendered by a camera the way the camera manager does. The receivers' program samples the
// shadow map the forward path binds with the world-to-shadow matrix it sets, so a pixel inside
// the cube's shadow is darker than one outside it.

#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/LightCulling.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Shadows/ScreenSpaceShadowShader.h"
#include "Runtime/Rendering/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

// Side of the fixed screen and of the image cropped from the device's frame. The screen-space mask
// is expected to have this width too.
constexpr int32_t kShadowFrameSide = 128;

// clang-format off
// Vertex colour, darkened to 40 % where the shadow map says the point is behind a caster; the
// cascade is picked per pixel by its view depth against the first split. With screen-space shadows
// the term comes from the collected screen texture at the pixel instead. The shadow-caster pass
// draws the same program into the map, where only its depth counts.
const char kShadowReceiverProgramText[] = R"glsl(#version 300 es
#ifdef VERTEX
in vec4 in_POSITION0;
in vec4 in_COLOR0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 glstate_matrix_modelview0;
out lowp vec4 colour;
out highp vec4 world;
out highp float depth;
void main() {
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    colour = in_COLOR0;
    world = _Object2World * in_POSITION0;
    depth = -(glstate_matrix_modelview0 * in_POSITION0).z;
}
#endif
#ifdef FRAGMENT
precision highp float;
#ifdef SHADOWS_SCREEN
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ScreenParams;
#else
uniform highp sampler2DShadow _ShadowMapTexture;
#endif
uniform highp mat4 kestrum_World2Shadow0;
uniform highp mat4 kestrum_World2Shadow1;
uniform highp vec4 _LightSplitsFar;
in lowp vec4 colour;
in highp vec4 world;
in highp float depth;
out lowp vec4 result;
void main() {
#ifdef SHADOWS_SCREEN
    float lit = texture(_ShadowMapTexture, gl_FragCoord.xy / _ScreenParams.xy).r;
#else
    highp vec4 shadowCoord = depth < _LightSplitsFar.x ? kestrum_World2Shadow0 * world : kestrum_World2Shadow1 * world;
    highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
    float lit = texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005));
#endif
    result = vec4(colour.rgb * (0.4 + 0.6 * lit), 1.0);
}
#endif
)glsl";

// Programs 0 and 1 are the vertex and fragment stages without keywords, 2 and 3 the same stages
// with SHADOWS_SCREEN, the keyword named in the shader source below. The ShadowCaster pass uses
// the pair without keywords, since only its depth matters.
const char kShadowReceiverShaderText[] = R"shader(Shader "Hidden/Test Shadow Receiver" {
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    ZWrite On
    ZTest LEqual
    Pass {
        Program "vp" {
            SubProgram "gles3 " { GpuProgramIndex 0 }
            SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" } GpuProgramIndex 2 }
        }
        Program "fp" {
            SubProgram "gles3 " { GpuProgramIndex 1 }
            SubProgram "gles3 " { Keywords { "SHADOWS_SCREEN" } GpuProgramIndex 3 }
        }
    }
    Pass {
        Tags { "LightMode"="ShadowCaster" }
        Program "vp" { SubProgram "gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kShadowReceiverShaderSource = {"Hidden/Test Shadow Receiver",
                                                        kShadowReceiverProgramText,
                                                        kShadowReceiverShaderText,
                                                        EngineShaderSource::kGLSLES300,
                                                        nullptr,
                                                        nullptr,
                                                        "SHADOWS_SCREEN"};

// A square of side 2 in the xz plane, facing up, of one grey.
void FillGroundQuad(Mesh& mesh, uint8_t grey)
{
    // Taken in the order 0, 1, 2 the corners give edges (0, 0, 2) and (2, 0, 2), whose cross
    // product points to +y, so the quad faces up. Only positions and colours are filled, as the
    // receiver program reads no other attribute.
    const Vector3f positions[4] = {Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, -1)};
    const ColorRGBA32 colors[4] = {ColorRGBA32(grey, grey, grey, 255), ColorRGBA32(grey, grey, grey, 255),
                                   ColorRGBA32(grey, grey, grey, 255), ColorRGBA32(grey, grey, grey, 255)};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(positions, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetSubMeshCount(1);
    mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles, true, false);
}

// The rotation taking +z (a light's direction) to the unit direction.
Quaternionf ShadowTurnTowards(const Vector3f& direction)
{
    // The axis is perpendicular to both directions and the angle is the arc cosine of their dot
    // product; a quaternion takes half of it. Turning to +x gives axis +y and a half angle of 45
    // degrees, so (0, 0.707, 0, 0.707). The direction must have unit length and must not be
    // parallel to z, where the cross product is zero and yields no axis.
    const Vector3f z(0, 0, 1);
    const Vector3f axis = Normalize(Cross(z, direction));
    const float half = 0.5f * std::acos(Dot(z, direction));
    return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
}

// Sets up the engine's global state for one rendered scene and takes it down again. A test makes a
// frame, adds meshes and a sun, calls Render and then reads pixels through the camera. Because it
// fills global slots (screen manager, quality and graphics settings, current camera), two frames
// must not be alive at once. The RealDevice is only referenced and has to outlive the frame.
class ShadowFrame
{
public:
    ShadowFrame(RealDevice& real, int32_t cascades, bool screenSpace) : m_Real(real), m_Engine(real)
    {
        // Kept so that the destructor can put the earlier screen manager back as its last step.
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        CreateGlobalShaderState();
        RenderSurfaceTextureMap::Initialize();
        // Read before InitSceneRendererList. Afterwards a scene exists either way, and the
        // destructor could no longer tell whether it is the one to shut it down.
        m_OwnsScene = GetRendererScene() == nullptr;
        InitSceneRendererList();
        if (GetCameraManager() == nullptr)
            CreateCameraManager();
        // A test before may have put its own light culling in place of the camera manager's.
        InstallLightCulling();
        m_Quality = std::make_unique<Produced<QualitySettings>>();
        (*m_Quality)->Reset();
        // Each quality level gets the same shadow settings, so the result does not depend on which
        // level is current.
        for (QualitySetting& level : (*m_Quality)->m_QualitySettings)
        {
            level.shadows = 1;
            level.shadowDistance = 30.0f;
            level.shadowResolution = 2;
            level.shadowProjection = 0;
            level.shadowCascades = cascades;
            level.shadowCascade2Split = 0.2f;
        }
        // The slot receives a plain pointer to an object that m_Quality owns, so the destructor
        // has to empty the slot before it resets the owner. The graphics settings below follow the
        // same rule.
        SetManagerInSlot(kQualitySettingsSlot, m_Quality->object);
        // Cascades are used with screen-space shadows on.
        m_Graphics = std::make_unique<Produced<GraphicsSettings>>();
        (*m_Graphics)->m_ShaderSettings.useScreenSpaceShadows = screenSpace;
        SetManagerInSlot(kGraphicsSettingsSlot, m_Graphics->object);
        m_Shader = GetEngineShader(kShadowReceiverShaderSource);
        EXPECT_NE(m_Shader, nullptr);
        m_Material = Material::CreateMaterial(m_Shader, 61);

        GameObject* cameraObject = NewGameObject("Camera");
        m_Roots.push_back(cameraObject);
        m_Camera = AddNewComponent<Camera>(*cameraObject);
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(40.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
        // Above and behind the scene, looking down at it.
        cameraObject->GetTransform()->SetPosition(Vector3f(0.0f, 4.0f, -4.0f));
        // 0.7 radians is about 40 degrees of downward pitch. From a height of 4 the view's centre
        // meets the plane 4 / tan(0.7) = 4.75 further along z, at z = 0.75, between the near
        // objects and the cube.
        cameraObject->GetTransform()->SetLocalRotation(
            EulerToQuaternion(Vector3f(0.7f, 0.0f, 0.0f), kDefaultRotationOrder));
        GetCameraManager()->SetCurrentCamera(m_Camera);
    }
    ~ShadowFrame()
    {
        // The camera component goes away with its object in the loop below, so the manager must
        // let go of it first.
        GetCameraManager()->SetCurrentCamera(nullptr);
        for (GameObject* root : m_Roots)
            DestroyHierarchy(root);
        // Meshes go after the objects whose filters refer to them by instance ID.
        m_Meshes.clear();
        GetRendererScene()->ClearIntermediateRenderers();
        if (m_OwnsScene)
            ShutdownSceneRendererList();
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        // The slot is emptied before its object is destroyed, so no lookup can reach a deleted
        // settings object.
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        m_Quality.reset();
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        m_Graphics.reset();
        // The material was created from the shader and is therefore deleted before it.
        if (m_Material != nullptr)
            DeleteObjectImmediately(m_Material);
        if (m_Shader != nullptr)
            DeleteObjectImmediately(m_Shader);
        // A later frame asks for the same shader source again, and must get a new shader instead
        // of the one just deleted.
        ForgetEngineShaders();
        SetScreenManager(m_PreviousScreen);
    }

    // A mesh renderer of the mesh at the position and scale, casting and receiving shadows.
    void NewMeshObject(const char* name, void (*fill)(Mesh&), const Vector3f& position, const Vector3f& scale)
    {
        auto mesh = std::make_unique<Produced<Mesh>>();
        fill(**mesh);
        (*mesh)->AwakeFromLoad(0);
        GameObject* object = NewGameObject(name);
        m_Roots.push_back(object);
        auto* filter = AddNewComponent<MeshFilter>(*object);
        auto* renderer = AddNewComponent<MeshRenderer>(*object);
        filter->SetSharedMesh((*mesh)->GetInstanceID());
        // Each submesh needs its own material slot. All slots take the one receiver material, so a
        // mesh with two submeshes is drawn completely.
        const int32_t subMeshes = static_cast<int32_t>((*mesh)->GetSubMeshCount());
        renderer->SetMaterialCount(subMeshes);
        for (int32_t i = 0; i < subMeshes; ++i)
            renderer->SetMaterial(m_Material->GetInstanceID(), i);
        renderer->SetCastShadows(1);
        renderer->SetReceiveShadows(1);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(scale);
        // The filter was given only an instance ID, so the frame keeps the mesh itself alive until
        // the destructor has removed the objects.
        m_Meshes.push_back(std::move(mesh));
    }

    // A directional light shining down and to the right, with hard shadows.
    Light& NewSun()
    {
        GameObject* object = NewGameObject("Sun");
        m_Roots.push_back(object);
        // For each unit of height the light moves 1 / 1.5 = 0.67 to the right and 0.2 along +z.
        // The shadow of something at height 1.2 thus falls 0.8 to the right and 0.24 further back,
        // which is where the tests look for it.
        object->GetTransform()->SetLocalRotation(ShadowTurnTowards(Normalize(Vector3f(1.0f, -1.5f, 0.3f))));
        Light& light = *AddNewComponent<Light>(*object);
        // Done before the writes below, so that they change this light's own record and not one
        // shared with others.
        light.UnshareLightData();
        light.GetLightData().m_Type = 1;
        light.GetLightData().m_Shadows.m_Type = 1;
        // Comes after the type and shadow type are written, so that the refresh works from the
        // final values.
        light.RefreshRenderData();
        return light;
    }

    // Draws one frame the way the camera manager does and returns its bottom left square. It can
    // be called repeatedly on the same scene, since culling results are local to a call and are
    // cleared before it returns.
    RGBA8Image Render()
    {
        // Objects made since the last frame have their pending renderers processed here, ahead of
        // the culling that should find them.
        Renderer::ProcessPendingRenderers(false);
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        CullingOutput results;
        m_Camera->Cull(results);
        m_Camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        // The culling jobs have to be finished before the results are cleared, and before this
        // local object goes out of scope.
        WaitForCullingJobs(results);
        m_Camera->ClearPerFrameData(&results);
        device.EndFrame();
        // The device's frame may be larger than the fixed screen; cropping makes the image size
        // the same everywhere.
        return CropBottomLeft(m_Real.ReadFrame(), kShadowFrameSide);
    }

    Camera& GetCamera() { return *m_Camera; }

private:
    RealDevice& m_Real;
    RealDeviceEngineSetup m_Engine;
    FixedScreen m_Screen{kShadowFrameSide, kShadowFrameSide};
    ScreenManager* m_PreviousScreen = nullptr;
    // True only when this frame created the renderer scene; a scene that was there before is left
    // running.
    bool m_OwnsScene = false;
    std::unique_ptr<Produced<QualitySettings>> m_Quality;
    std::unique_ptr<Produced<GraphicsSettings>> m_Graphics;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
    // Root objects made by the frame. The destructor destroys each with its hierarchy, so tests
    // must not destroy them themselves.
    std::vector<GameObject*> m_Roots;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
};

void FillLightGround(Mesh& mesh)
{
    FillGroundQuad(mesh, 220);
}

// The frame's pixel where the world point lands.
std::vector<int> ShadowFramePixel(const RGBA8Image& frame, Camera& camera, const Vector3f& point)
{
    // Only the x, y and w rows are needed: w serves the perspective divide, and depth plays no
    // part in finding the pixel. The point has to lie in front of the camera, where w is positive.
    const Matrix4x4f& m = camera.GetWorldToClipMatrix();
    const float x = m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 2) * point.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 2) * point.z + m.Get(1, 3);
    const float w = m.Get(3, 0) * point.x + m.Get(3, 1) * point.y + m.Get(3, 2) * point.z + m.Get(3, 3);
    // Maps -1..1 to 0..width: 0 lands on pixel 64 of 128, and exactly 1 would give 128, which the
    // clamp brings back to 127.
    const int px = std::clamp(static_cast<int>((x / w * 0.5f + 0.5f) * frame.width), 0, frame.width - 1);
    const int py = std::clamp(static_cast<int>((y / w * 0.5f + 0.5f) * frame.height), 0, frame.height - 1);
    // Clip space y grows upwards while the image stores its top row first, so py = 0 reads the
    // last row. Each pixel takes four bytes, and alpha is left out of the result.
    const uint8_t* p = &frame.pixels[(size_t(frame.height - 1 - py) * size_t(frame.width) + size_t(px)) * 4];
    return {p[0], p[1], p[2]};
}

// The job queue and the light manager live for the whole test body, so they are there before a
// ShadowFrame is built and remain until after it is torn down.
class ShadowGoldenTest : public SceneGraphTest
{
protected:
    ScopedJobQueue m_Queue{2};
    ScopedLightManager m_Lights;
};
}

TEST_F(ShadowGoldenTest, ADirectionalLightsCubeShadowDarkensThePlane)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // The golden name also labels the trace and the driver record, so it must be unique to its
    // combination of cascade count and shadow mode.
    struct Case
    {
        const char* golden;
        int32_t cascades;
        bool screenSpace;
    };
    // Two cascades need screen-space shadows; one cascade is drawn both ways.
    const Case cases[] = {{"shadow-directional-hard-es3", 1, false},
                          {"shadow-directional-two-cascades-es3", 2, true},
                          {"shadow-directional-screen-space-es3", 1, true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.golden);
        // A fresh frame per case, because the settings are fixed in its constructor. It is torn
        // down at the end of each pass, before the next one fills the same global slots.
        ShadowFrame frame(real, test.cascades, test.screenSpace);
        // The quad of side 2 scaled by 4 covers x from -4 to 4 and z from -2 to 6, enough to catch
        // both shadows and the lit sample point.
        frame.NewMeshObject("Ground", &FillLightGround, Vector3f(0, 0, 2), Vector3f(4, 1, 4));
        frame.NewMeshObject("Cube", &FillTwoMaterialCube, Vector3f(0, 1.2f, 2), Vector3f(1, 1, 1));
        // The two shadow samples differ in view depth: the near cube's lies about 5.1 in front of
        // the camera, the large cube's about 7.2. One image can therefore check shadows on both
        // sides of the split.
        if (test.cascades > 1)
            frame.NewMeshObject("Near cube", &FillTwoMaterialCube, Vector3f(-1.5f, 0.4f, -0.8f),
                                Vector3f(0.5f, 0.5f, 0.5f));
        frame.NewSun();
        const RGBA8Image image = frame.Render();
        // Stops before the pixel lookups if the frame does not have the expected size.
        ASSERT_EQ(image.width, kShadowFrameSide);

        // To the right of the cube the plane is in its shadow; to the left it is lit.
        const std::vector<int> shadowed = ShadowFramePixel(image, frame.GetCamera(), Vector3f(1.0f, 0.0f, 2.1f));
        const std::vector<int> lit = ShadowFramePixel(image, frame.GetCamera(), Vector3f(-2.0f, 0.0f, 2.1f));
        // The program writes 220 where the plane is lit and 220 x 0.4 = 88 in full shadow. A
        // margin of 40 tells them apart clearly and still leaves room for differences between
        // drivers.
        EXPECT_LT(shadowed[0] + 40, lit[0]) << "a pixel inside the cube's shadow is darker than one outside it";
        if (test.cascades > 1)
        {
            // The near cube's shadow lies in the first cascade.
            const std::vector<int> nearShadow =
                ShadowFramePixel(image, frame.GetCamera(), Vector3f(-1.0f, 0.0f, -0.75f));
            EXPECT_LT(nearShadow[0] + 40, lit[0]) << "the near cube's shadow, from the first cascade";
        }
        real.RecordDriver(test.golden);
        // An expectation, not an assertion, so a mismatch in one golden image still lets the
        // remaining cases run.
        EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + test.golden + ".png", test.golden, GoldenRule::kSoft));
    }
}

// A buffer on the light's shadow-map event takes a temporary each frame; the camera gives it back
// once it has rendered, so the pool holds none in use between frames and reuses the one texture.
TEST_F(ShadowGoldenTest, ALightsCommandBufferTemporaryIsBackInThePoolAfterTheRender)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ShadowFrame frame(real, 1, false);
    frame.NewMeshObject("Ground", &FillLightGround, Vector3f(0, 0, 2), Vector3f(4, 1, 4));
    frame.NewMeshObject("Cube", &FillTwoMaterialCube, Vector3f(0, 1.2f, 2), Vector3f(1, 1, 1));
    Light& sun = frame.NewSun();
    const FastPropertyName scratch(FastPropertyName::LookupOrRegister("_LightEventScratch"));
    // The test keeps its own reference to the buffer besides the light's, so it can still query
    // the buffer after each render. It gives that reference up in the last line.
    RenderingCommandBuffer* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Light scratch");
    // 24 x 20 without depth is a size nothing else in this frame asks for explicitly, which lets
    // the check after the loop recognise the texture in the pool.
    buffer->AppendAcquireTemporaryTexture(scratch.index, 24, 20, kRTFormatARGB32, kRTDepthNone, 0, 0, 1);
    sun.GetLightData().GetCommandBuffers().Add(kLightEventShadowMapStart, *buffer);
    TempRenderTexturePool& pool = GetTempRenderTexturePool();

    // Size of the free list after the first frame. The second frame must end with the same number:
    // a larger one would mean that it allocated textures instead of reusing those returned.
    size_t freeAfterFirst = 0;
    for (int frameIndex = 0; frameIndex < 2; ++frameIndex)
    {
        SCOPED_TRACE(frameIndex);
        (void)frame.Render();
        // Checked on the buffer as well as on the pool: the buffer must have forgotten its
        // temporary, and the pool must have it back.
        EXPECT_EQ(buffer->GetTemporaryTextureCount(), 0u) << "the light's buffer holds no temporary after the render";
        EXPECT_EQ(pool.GetInUseCount(), 0u) << "every temporary of the frame is back in the pool";
        if (frameIndex == 0)
            freeAfterFirst = pool.GetFreeCount();
        else
            EXPECT_EQ(pool.GetFreeCount(), freeAfterFirst) << "the second frame reused the textures it gave back";
    }
    // The buffer did take a texture of its size: the pool has it free now.
    RenderTexture* again = pool.GetTemporary(24, 20, kRTDepthNone, kRTFormatARGB32, 0, 0, 1);
    ASSERT_NE(again, nullptr);
    // Taking a waiting texture lowers the free count by one. Had the pool made a new texture, the
    // count would still equal freeAfterFirst and the sum would be one too high.
    EXPECT_EQ(pool.GetFreeCount() + 1, freeAfterFirst) << "a texture of the buffer's size waited in the pool";
    pool.ReleaseTemporary(again);
    // The light drops its list before the test gives up its own reference to the buffer.
    sun.GetLightData().ClearCommandBuffers();
    buffer->Release(MemoryLabel::Renderer);
}

namespace
{
// One callback as it happened. The target's name is copied into a string because the texture goes
// back to the pool before the test looks at the record.
struct MaskEventSeen
{
    int32_t event;
    std::string target;
    int32_t width;
};
// Where the callback writes. It is a global because the plugin callback receives nothing but an
// event number; it is set only around a render and null otherwise.
std::vector<MaskEventSeen>* s_MaskEvents = nullptr;

// Records which light event ran and into which target.
void RecordShadowMaskEvent(int32_t eventID)
{
    if (s_MaskEvents == nullptr)
        return;
    // A null active texture means that drawing goes to the back buffer, recorded by that name with
    // width 0.
    RenderTexture* active = RenderTexture::GetActive();
    s_MaskEvents->push_back({eventID, active != nullptr ? active->GetName() : "back buffer",
                             active != nullptr ? active->GetDataWidth() : 0});
}
}

// With screen-space shadows the main light's term is gathered into "Screenspace ShadowMap" at the
// camera's size between the light's mask events, and the texture is back in the pool after the
// render; without them, or without a collection shader, the mask events never run and receivers
// read the light's map itself.
TEST_F(ShadowGoldenTest, TheMainLightsShadowIsGatheredOnScreenBetweenTheLightsMaskEvents)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // The third case asks for screen-space shadows but withholds the shader that gathers them. It
    // must behave like the second: no mask events, yet a shadow on the plane.
    const struct
    {
        const char* what;
        bool screenSpace;
        bool withoutCollectionShader;
    } cases[] = {
        {"screen-space shadows on", true, false},
        {"screen-space shadows off", false, false},
        {"no collection shader", true, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The expected outcome, as opposed to the setting: a mask is gathered only when the
        // setting is on and the collection shader can be had.
        const bool screenSpace = test.screenSpace && !test.withoutCollectionShader;
        ShadowFrame frame(real, 1, test.screenSpace);
        // Set after the frame is constructed, since its constructor fetches the receiver's engine
        // shader and expects to get it.
        SetEngineShadersWithheld(test.withoutCollectionShader);
        frame.NewMeshObject("Ground", &FillLightGround, Vector3f(0, 0, 2), Vector3f(4, 1, 4));
        frame.NewMeshObject("Cube", &FillTwoMaterialCube, Vector3f(0, 1.2f, 2), Vector3f(1, 1, 1));
        Light& sun = frame.NewSun();
        RenderingCommandBuffer* buffers[2] = {};
        for (int32_t event : {kLightEventShadowMaskStart, kLightEventShadowMaskEnd})
        {
            // Relies on the end event's number following directly on the start event's, so the two
            // map to entries 0 and 1.
            RenderingCommandBuffer*& buffer = buffers[event - kLightEventShadowMaskStart];
            buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Mask event");
            // The event number is passed as the callback's argument, which is how the record tells
            // the start from the end.
            buffer->AppendPluginCallback(&RecordShadowMaskEvent, event);
            sun.GetLightData().GetCommandBuffers().Add(event, *buffer);
        }
        std::vector<MaskEventSeen> seen;
        s_MaskEvents = &seen;
        const RGBA8Image image = frame.Render();
        // Cleared straight after the render, because the vector is local to this pass of the loop.
        s_MaskEvents = nullptr;
        // Shaders are made available again before the next pass builds a frame that needs them.
        SetEngineShadersWithheld(false);

        if (screenSpace)
        {
            ASSERT_EQ(seen.size(), 2u);
            for (size_t i = 0; i < seen.size(); ++i)
            {
                // Checks the order too: the start event has to be recorded first and the end event
                // second, both while the mask is the active target.
                EXPECT_EQ(seen[i].event, static_cast<int32_t>(kLightEventShadowMaskStart + i));
                EXPECT_EQ(seen[i].target, "Screenspace ShadowMap");
                EXPECT_EQ(seen[i].width, kShadowFrameSide) << "the camera's size";
            }
        }
        else
        {
            EXPECT_TRUE(seen.empty()) << "no mask is gathered";
        }
        EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u) << "the map and the mask went back to the pool";
        const std::vector<int> shadowed = ShadowFramePixel(image, frame.GetCamera(), Vector3f(1.0f, 0.0f, 2.1f));
        const std::vector<int> lit = ShadowFramePixel(image, frame.GetCamera(), Vector3f(-2.0f, 0.0f, 2.1f));
        // Holds in all three cases: whichever way the receivers get the shadow term, the cube
        // still darkens the plane.
        EXPECT_LT(shadowed[0] + 40, lit[0]);
        // The light's lists are emptied first, then the test returns its own reference to each
        // buffer.
        sun.GetLightData().ClearCommandBuffers();
        for (RenderingCommandBuffer* buffer : buffers)
            buffer->Release(MemoryLabel::Renderer);
    }
}

// The collection shader's subshader: the 5 x 5 filter only for soft shadows where they are allowed
// on a device of shader level 30 or more.
TEST_F(ShadowGoldenTest, SoftShadowsCollectWithTheFilteredSubshaderOnlyWhereAllowed)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // No ShadowFrame is needed, as nothing is drawn; this sets up the engine just far enough to
    // build the shader.
    RealDeviceEngineSetup engine(real);
    Shader* shader = GetEngineShader(kCollectShadowsShaderSource);
    ASSERT_NE(shader, nullptr);
    ASSERT_TRUE(shader->IsSupported());
    const Vellumor::RuntimeShader& runtime = *shader->GetRuntimeShader();
    // The table below expects index 0 for the plain subshader and 1 for the filtered one, so the
    // count is settled first.
    ASSERT_EQ(runtime.GetSubShaderCount(), 2);
    // The filter needs all three conditions together. Type 2 with soft shadows allowed at level 30
    // gives 1; lowering the level to 20, disallowing soft shadows, or using type 1 or 0 each gives
    // 0.
    const struct
    {
        int32_t shadowType;
        bool softAllowed;
        int32_t level;
        int32_t subShader;
    } cases[] = {
        {2, true, 30, 1}, {2, true, 50, 1}, {2, true, 20, 0}, {2, false, 30, 0}, {1, true, 30, 0}, {0, true, 30, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.shadowType << ", soft " << c.softAllowed << ", level "
                                        << c.level);
        EXPECT_EQ(ChooseCollectSubShader(runtime, c.shadowType, c.softAllowed, c.level), c.subShader);
    }
    // Without a ShadowFrame there is no destructor to do this, so the test drops the engine
    // shaders itself.
    ForgetEngineShaders();
}
}
