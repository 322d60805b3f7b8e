// A world-space canvas on a real OpenGL ES device: handed to the camera by the world pass, drawn
// by the camera's render loop after the opaque scene and depth-tested against it, so that a cube
// in front of the canvas hides the part of it behind the cube.

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

constexpr int32_t kSide = 128;

// clang-format off
// Vertex colour times the tint, written to depth: the opaque cube of the frame.
const char kOpaqueProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying lowp vec4 colour;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    colour = _glesColor * _Color;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 colour;
void main() { gl_FragColor = colour; }
#endif
)glsl";

const char kOpaqueShaderText[] = R"shader(Shader "Hidden/Test Opaque Vertex Colour" {
Properties {
    _Color ("Tint", Color) = (1, 1, 1, 1)
}
SubShader {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" }
    Cull Off
    Lighting Off
    ZWrite On
    ZTest LEqual
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kOpaqueShaderSource = {"Hidden/Test Opaque Vertex Colour", kOpaqueProgramText,
                                                kOpaqueShaderText};

// The scene of the frame: a camera at the origin looking down +z, the engine's renderer scene and
// global shader state, the canvas module's hooks on the real device.
class CanvasWorldFrame
{
public:
    explicit CanvasWorldFrame(RealDevice& real) : m_Real(real), m_Engine(real)
    {
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        CreateGlobalShaderState();
        RenderSurfaceTextureMap::Initialize();
        m_OwnsScene = GetRendererScene() == nullptr;
        InitSceneRendererList();
        if (GetCameraManager() == nullptr)
            CreateCameraManager();
        GameObject* cameraObject = NewCanvasChild("Camera", nullptr, m_Roots);
        m_Camera = AddNewComponent<Camera>(*cameraObject);
        m_Camera->SetFieldOfView(60.0f);
        m_Camera->SetCullingMask(0xFFFFFFFFu);
        m_Camera->SetNear(0.5f);
        m_Camera->SetFar(20.0f);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
        GetCameraManager()->SetCurrentCamera(m_Camera);
    }
    ~CanvasWorldFrame()
    {
        GetCameraManager()->SetCurrentCamera(nullptr);
        for (GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Meshes.clear();
        m_Cube.reset();
        GetRendererScene()->ClearIntermediateRenderers();
        if (m_OwnsScene)
            ShutdownSceneRendererList();
        RenderSurfaceTextureMap::Cleanup();
        if (m_CubeMaterial != nullptr)
            DeleteObjectImmediately(m_CubeMaterial);
        if (Material* material = GetDefaultCanvasMaterial())
        {
            DeleteObjectImmediately(material);
            DeleteObjectImmediately(GetBuiltinUIDefaultShader());
        }
        if (m_CubeShader != nullptr)
            DeleteObjectImmediately(m_CubeShader);
        ForgetDefaultCanvasMaterial();
        ForgetEngineShaders();
        SetScreenManager(m_PreviousScreen);
    }

    // A world-space canvas at the origin; its quads are added before it is placed, since a new child
    // keeps its world place when it is parented.
    UI::Canvas* NewWorldCanvas() { return NewCanvasObject("WorldCanvas", nullptr, UI::kWorldSpace, m_Roots); }
    // The canvas's root moved to the position, one canvas unit a hundredth of a world unit, facing
    // the camera.
    static void PlaceCanvas(UI::Canvas& canvas, const Vector3f& position)
    {
        Transform& transform = *canvas.GetGameObjectPtr()->GetTransform();
        transform.SetPosition(position);
        transform.SetLocalScale(Vector3f(0.01f, 0.01f, 0.01f));
    }
    // A quad of the canvas from (x0, y0) to (x1, y1) in canvas units, with the default UI material.
    void NewQuad(UI::Canvas& canvas, float x0, float y0, float x1, float y1, const ColorRGBAf& colour)
    {
        NewCanvasQuad("Quad", canvas.GetGameObjectPtr(), Vector4f(x0, y0, x1, y1), colour, GetDefaultCanvasMaterial(),
                      m_Roots, m_Meshes);
    }
    // The cube of unit edge at the position, scaled and turned about y and x so that three of its
    // shaded faces show, drawn opaque with the tint.
    void NewCube(const Vector3f& position, float edge, const ColorRGBAf& tint)
    {
        m_CubeShader = GetEngineShader(kOpaqueShaderSource);
        ASSERT_NE(m_CubeShader, nullptr);
        m_CubeMaterial = Material::CreateMaterial(m_CubeShader, 61);
        m_CubeMaterial->SetColor(FastPropertyName::Named("_Color"), tint);
        m_Cube = std::make_unique<Produced<Mesh>>();
        FillTwoMaterialCube(**m_Cube);
        (*m_Cube)->AwakeFromLoad(0);
        GameObject* object = NewCanvasChild("Cube", nullptr, m_Roots);
        auto* filter = AddNewComponent<MeshFilter>(*object);
        auto* renderer = AddNewComponent<MeshRenderer>(*object);
        filter->SetSharedMesh((*m_Cube)->GetInstanceID());
        renderer->SetMaterialCount(2);
        renderer->SetMaterial(m_CubeMaterial->GetInstanceID(), 0);
        renderer->SetMaterial(m_CubeMaterial->GetInstanceID(), 1);
        Transform& transform = *object->GetTransform();
        transform.SetPosition(position);
        transform.SetLocalRotation(EulerToQuaternion(Vector3f(0.45f, 0.6f, 0.0f), kDefaultRotationOrder));
        transform.SetLocalScale(Vector3f(edge, edge, edge));
    }

    // One frame the way the player loop runs it: the canvases updated, the world pass handing their
    // batches to the camera, then the camera culled and rendered.
    RGBA8Image Render()
    {
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        EXPECT_NE(hooks.canvasRenderCameras, nullptr);
        hooks.canvasBatchUpdate();
        hooks.canvasLayoutUpdate();
        hooks.canvasWillRender();
        hooks.canvasRenderCameras();
        // The renderers enabled this frame join the scene, as they do before the cameras render.
        Renderer::ProcessPendingRenderers(false);
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        CullingOutput results;
        m_Camera->Cull(results);
        m_Camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        WaitForCullingJobs(results);
        m_Camera->ClearPerFrameData(&results);
        device.EndFrame();
        return CropBottomLeft(m_Real.ReadFrame(), kSide);
    }

private:
    RealDevice& m_Real;
    RealDeviceEngineSetup m_Engine;
    FixedScreen m_Screen{kSide, kSide};
    ScreenManager* m_PreviousScreen = nullptr;
    bool m_OwnsScene = false;
    Camera* m_Camera = nullptr;
    std::vector<GameObject*> m_Roots;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
    std::unique_ptr<Produced<Mesh>> m_Cube;
    Shader* m_CubeShader = nullptr;
    Material* m_CubeMaterial = nullptr;
};

// The colour at (x, y) pixels from the bottom-left corner.
std::vector<int> PixelAt(const RGBA8Image& frame, int32_t x, int32_t y)
{
    const uint8_t* p = &frame.pixels[(size_t(frame.height - 1 - y) * size_t(frame.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

void ExpectNear(const std::vector<int>& actual, const std::vector<int>& expected, const char* what)
{
    for (size_t channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(actual[channel], expected[channel], 2) << what << ", channel " << channel;
}

// Two quads of a canvas six units away and a cube four units away covering the middle of the
// left quad: where the cube is in front, the canvas is hidden.
void ExpectWorldCanvasFrame(RealDevice& real, const std::string& name)
{
    CanvasWorldFrame frame(real);
    UI::Canvas* canvas = frame.NewWorldCanvas();
    frame.NewQuad(*canvas, -270, -170, -30, 130, ColorRGBAf(0.9f, 0.2f, 0.1f, 1.0f));
    frame.NewQuad(*canvas, 30, -170, 270, 130, ColorRGBAf(0.1f, 0.7f, 0.3f, 1.0f));
    CanvasWorldFrame::PlaceCanvas(*canvas, Vector3f(0.0f, 0.0f, 6.0f));
    frame.NewCube(Vector3f(-0.7f, -0.1f, 4.0f), 1.1f, ColorRGBAf(0.3f, 0.5f, 1.0f, 1.0f));

    const RGBA8Image image = frame.Render();
    ASSERT_EQ(image.width, kSide);
    // The background at the top, the right quad alone, the left quad beside the cube, and the
    // cube's middle where the left quad is behind it.
    ExpectNear(PixelAt(image, 64, 122), {26, 26, 38}, "background");
    ExpectNear(PixelAt(image, 96, 50), {26, 179, 77}, "right quad");
    ExpectNear(PixelAt(image, 18, 40), {230, 51, 26}, "left quad beside the cube");
    const std::vector<int> cube = PixelAt(image, 43, 60);
    EXPECT_GT(cube[2], cube[0] + 60) << "the cube hides the quad behind it";
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + name + ".png", name, GoldenRule::kExact));
}

// Culling runs on the job queue.
class CanvasWorldGoldenFrameTest : public SceneGraphTest
{
protected:
    ScopedJobQueue m_Queue{2};
};

TEST_F(CanvasWorldGoldenFrameTest, AWorldCanvasBehindACubeIsHiddenWhereTheCubeIsInFront)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectWorldCanvasFrame(real, "canvas-world-es3");
}

// Runs in a process of its own started with the ES 2 override (a test of its own in CTest).
class CanvasWorldGoldenFrameES2Test : public CanvasWorldGoldenFrameTest
{
};

TEST_F(CanvasWorldGoldenFrameES2Test, AWorldCanvasBehindACubeIsHiddenWhereTheCubeIsInFront)
{
    if (!StartedWithES2Override())
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    ExpectWorldCanvasFrame(real, "canvas-world-es2");
}
}
}
