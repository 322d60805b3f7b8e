// The sky captured on a real OpenGL ES device: a six-sided skybox whose passes each paint one flat
// colour, drawn into the environment cube face by face.

#include "Runtime/GI/Enlighten/GIEnvironmentUpdate.h"

#include "Runtime/GI/Enlighten/GIChangeDetection.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Skybox/Skybox.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
namespace
{
// clang-format off
const char kSkyFace0Program[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);
}
#endif
)glsl";
const char kSkyFace1Program[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);
}
#endif
)glsl";
const char kSkyFace2Program[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0);
}
#endif
)glsl";
const char kSkyFace3Program[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0);
}
#endif
)glsl";
const char kSkyFace4Program[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0);
}
#endif
)glsl";
const char kSkyFace5Program[] = R"glsl(
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main() {
    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
#endif
)glsl";
const char* const kSkyFurtherPrograms[] = {kSkyFace1Program, kSkyFace2Program, kSkyFace3Program, kSkyFace4Program,
                                           kSkyFace5Program};

const char kSixSidedSkyText[] = R"shader(Shader "Hidden/Test GI Six Sided Sky" {
SubShader {
    Cull Off
    ZWrite Off
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 2 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 3 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 4 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 5 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 6 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 7 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 8 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 9 } }
    }
    Pass {
        Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 10 } }
        Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 11 } }
    }
}
Fallback Off
}
)shader";
// clang-format on

const EngineShaderSource kSixSidedSkySource = {"Hidden/Test GI Six Sided Sky",
                                               kSkyFace0Program,
                                               kSixSidedSkyText,
                                               EngineShaderSource::kGLSLES100,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               kSkyFurtherPrograms,
                                               5};

using GIEnvironmentCaptureDeviceTest = GISceneTest;
}

// Cube face i looks along its axis and draws the skybox pass of that axis: +X takes pass 2, +Y
// pass 4, +Z pass 0, and so on.
TEST_F(GIEnvironmentCaptureDeviceTest, EachCubeFaceCapturesTheSkyboxPassOfItsAxis)
{
    RealDevice real(kGfxLevelES3);
    ASSERT_TRUE(real.IsValid());
    RealDeviceEngineSetup engine(real);
    CreateGlobalShaderState();
    RenderSurfaceTextureMap::Initialize();
    Shader* shader = GetEngineShader(kSixSidedSkySource);
    ASSERT_NE(shader, nullptr);
    Material* sky = Material::CreateMaterial(shader, 61);
    ASSERT_TRUE(IsSixSidedSkybox(*sky));
    GIAmbientSettings ambient;
    ambient.mode = kAmbientModeSkybox;
    ambient.skybox.SetInstanceID(sky->GetInstanceID());
    SetAmbient(ambient);

    const int32_t resolution = 8;
    std::vector<float> cube(EnvironmentBufferBytes(resolution) / sizeof(float), -1.0f);
    ASSERT_TRUE(CaptureEnvironment(resolution, cube.data(), *m_RenderSettings));
    const float passColours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    for (int face = 0; face < 6; ++face)
    {
        const float* expected = passColours[kSkyboxPassOfFace[face]];
        for (int texel : {0, 9, 36, 63})
        {
            const float* value = cube.data() + (face * resolution * resolution + texel) * 4;
            EXPECT_EQ(std::vector<float>(value, value + 4),
                      (std::vector<float>{expected[0], expected[1], expected[2], 1.0f}))
                << "face " << face << ", texel " << texel;
        }
    }
    DeleteObjectImmediately(sky);
    GetTempRenderTexturePool().ReleaseAll();
    RenderSurfaceTextureMap::Cleanup();
    ForgetEngineShaders();
}
}
