// A six-sided sky drawn by a camera that clears with the skybox, on a real OpenGL ES device: each
// face a solid colour of its own (the program colours by the face's axis), seen from two corners of
// the cube so that all six faces show.

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"
#include "Runtime/Rendering/Skybox/Skybox.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/Rendering/RealDeviceSceneTest.h"
#include "Tests/Support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

namespace
{
// clang-format off
const char kSkyFaceProgramText[] = R"glsl(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 direction;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    direction = _glesVertex.xyz;
}
#endif
#ifdef FRAGMENT
varying highp vec3 direction;
void main() {
    highp vec3 a = abs(direction);
    lowp vec3 colour;
    if (a.x >= a.y && a.x >= a.z)
        colour = direction.x > 0.0 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 1.0);
    else if (a.y >= a.z)
        colour = direction.y > 0.0 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 1.0);
    else
        colour = direction.z > 0.0 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 1.0, 0.0);
    gl_FragColor = vec4(colour, 1.0);
}
#endif
)glsl";

// The six passes are identical because the fragment program picks the colour from the direction it
// is given, not from the pass. The repetition matters only for the count: six passes make the sky
// six-sided, with one cube face drawn by each.
#define SKY_FACE_PASS "    Pass { Program \"vp\" { SubProgram \"gles gles3 \" { GpuProgramIndex 0 } } " \
                      "Program \"fp\" { SubProgram \"gles gles3 \" { GpuProgramIndex 1 } } }\n"
const char kSkyFaceShaderText[] = "Shader \"Hidden/Test Six Sided Sky\" {\nSubShader {\n"
    "    Tags { \"Queue\"=\"Background\" }\n    Cull Off\n    ZWrite Off\n    ZTest LEqual\n"
    SKY_FACE_PASS SKY_FACE_PASS SKY_FACE_PASS SKY_FACE_PASS SKY_FACE_PASS SKY_FACE_PASS
    "}\nFallback Off\n}\n";
#undef SKY_FACE_PASS
// clang-format on

const EngineShaderSource kSkyFaceShaderSource = {"Hidden/Test Six Sided Sky", kSkyFaceProgramText, kSkyFaceShaderText};

// Rotation taking +z to the unit direction.
Quaternionf TurnTowards(const Vector3f& direction)
{
    // Builds the quaternion from an axis and half the turning angle. For direction (1, 0, 0) the
    // axis is (0, 1, 0) and the angle 90 degrees, so the result is about (0, 0.707, 0, 0.707), a
    // quarter turn about y. The direction must have unit length, since its dot product goes
    // straight into acos, and must not be -z, where the cross product leaves no axis to turn
    // about.
    const Vector3f z(0, 0, 1);
    const Vector3f axis = NormalizeOrZero(Cross(z, direction));
    const float half = 0.5f * std::acos(Dot(z, direction));
    return Quaternionf(axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half));
}

// SetUp puts a material with the six-pass shader into render settings and registers them in the
// manager slot, so that the camera's skybox clear has a sky to draw. A test then renders a frame
// with RenderLookingAlong and checks face centres in it with ExpectFaceColor, which finds the
// pixel through the camera's current matrices. The camera must therefore not be turned between
// rendering a frame and checking it.
class SkyboxGoldenTest : public RealDeviceSceneTest
{
protected:
    void SetUp() override
    {
        RealDeviceSceneTest::SetUp();
        // GoogleTest still calls TearDown after a skip in SetUp, so everything below may be
        // missing there.
        if (IsSkipped())
            return;
        CreateGlobalShaderState();
        RenderSurfaceTextureMap::Initialize();
        Shader* shader = GetEngineShader(kSkyFaceShaderSource);
        ASSERT_NE(shader, nullptr);
        m_Material = Material::CreateMaterial(shader, 61);
        m_Objects.push_back(m_Material);
        m_Settings = static_cast<RenderSettings*>(
            ClassRegistry::Produce(RenderSettings::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Settings->SetSkyboxMaterial(m_Material->GetInstanceID());
        SetManagerInSlot(kRenderSettingsSlot, m_Settings);
        m_Camera->SetClearFlags(Camera::kClearSkybox);
        // Seen from a corner, a face's centre lies about 54.7 degrees off the view axis (the
        // cosine is 1 / sqrt(3)). Half of 130 degrees is 65, so all three centres land inside the
        // frame; a field of view below about 110 degrees could push one out.
        m_Camera->SetFieldOfView(130.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(50.0f);
    }
    void TearDown() override
    {
        // Still null if SetUp was skipped or stopped at the shader assertion.
        if (m_Settings != nullptr)
        {
            // The slot is emptied first, so that it never points at deleted settings.
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            DeleteObjectImmediately(m_Settings);
        }
        // Has to come before the base TearDown, while the device that made the buffers is still
        // there.
        ReleaseSkyboxBuffers();
        if (!IsSkipped())
            RenderSurfaceTextureMap::Cleanup();
        RealDeviceSceneTest::TearDown();
    }

    // The camera at (3, -2, 1) looking along the direction, culled and rendered as the camera
    // manager does.
    RGBA8Image RenderLookingAlong(const Vector3f& direction)
    {
        Transform& transform = *m_Camera->GetGameObjectPtr()->GetTransform();
        // The position lies outside the unit cube around the world's origin, so the expected faces
        // appear only if the sky is centred on the camera.
        transform.SetPosition(Vector3f(3, -2, 1));
        transform.SetLocalRotation(TurnTowards(NormalizeOrZero(direction)));
        GfxDeviceGLES& device = m_Real->Device();
        device.BeginFrame();
        CullingOutput results;
        m_Camera->Cull(results);
        m_Camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        // The culling results live on this stack frame, so the jobs must be done with them before
        // they are cleared and go out of scope.
        WaitForCullingJobs(results);
        m_Camera->ClearPerFrameData(&results);
        return EndFrame();
    }

    // The frame's pixel where the direction from the camera lands.
    static const uint8_t* PixelAlong(const RGBA8Image& frame, Camera& camera, const Vector3f& direction)
    {
        // In a perspective view only the direction decides the pixel, so the distance of 10 is
        // arbitrary as long as the point is in front of the camera.
        const Vector3f ndc = ProjectPoint(camera.GetWorldToClipMatrix(), camera.GetPosition() + direction * 10.0f);
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kFrameSize);
        const int y = static_cast<int>((ndc.y * 0.5f + 0.5f) * kFrameSize);
        EXPECT_TRUE(x >= 0 && x < kFrameSize && y >= 0 && y < kFrameSize) << "face centre off screen";
        // The row is flipped because y counts from the bottom and the image's rows start at the
        // top: y = 0 reads row kFrameSize - 1. The clamps keep the pointer inside the image when
        // the expectation above has failed, since that does not stop the test.
        const int row = kFrameSize - 1 - std::clamp(y, 0, kFrameSize - 1);
        return &frame.pixels[(static_cast<size_t>(row) * kFrameSize + std::clamp(x, 0, kFrameSize - 1)) * 4];
    }

    // Compares exactly, without tolerance: the shader writes only 0 or 1 to each channel, and a
    // face's centre is far from the edges where colours meet. Alpha is not checked.
    void ExpectFaceColor(const RGBA8Image& frame, const Vector3f& axis, uint8_t r, uint8_t g, uint8_t b)
    {
        SCOPED_TRACE(testing::Message() << "face " << axis.x << " " << axis.y << " " << axis.z);
        const uint8_t* pixel = PixelAlong(frame, *m_Camera, axis);
        EXPECT_EQ(pixel[0], r);
        EXPECT_EQ(pixel[1], g);
        EXPECT_EQ(pixel[2], b);
    }

    Material* m_Material = nullptr;
    // Owned by the fixture and deleted in TearDown, unlike the material, which is handed to the
    // inherited object list.
    RenderSettings* m_Settings = nullptr;
};
}

// Two opposite corners show three faces each. Opposite faces have complementary colours, such as
// red (255, 0, 0) for +x and cyan (0, 255, 255) for -x, so a sky mirrored along an axis fails in
// all three channels of that face.
TEST_F(SkyboxGoldenTest, SixFacesOfSixSolidColours)
{
    const RGBA8Image towards = RenderLookingAlong(Vector3f(1, 1, 1));
    ExpectFaceColor(towards, Vector3f(1, 0, 0), 255, 0, 0);
    ExpectFaceColor(towards, Vector3f(0, 1, 0), 0, 255, 0);
    ExpectFaceColor(towards, Vector3f(0, 0, 1), 0, 0, 255);
    m_Real->RecordDriver("skybox-six-sided-front-es3");
    EXPECT_TRUE(MatchesGolden(towards, GoldenFolderGLES() + "skybox-six-sided-front-es3.png",
                              "skybox-six-sided-front-es3", GoldenRule::kFiltered));

    const RGBA8Image away = RenderLookingAlong(Vector3f(-1, -1, -1));
    ExpectFaceColor(away, Vector3f(-1, 0, 0), 0, 255, 255);
    ExpectFaceColor(away, Vector3f(0, -1, 0), 255, 0, 255);
    ExpectFaceColor(away, Vector3f(0, 0, -1), 255, 255, 0);
    m_Real->RecordDriver("skybox-six-sided-back-es3");
    EXPECT_TRUE(MatchesGolden(away, GoldenFolderGLES() + "skybox-six-sided-back-es3.png", "skybox-six-sided-back-es3",
                              GoldenRule::kFiltered));
}
