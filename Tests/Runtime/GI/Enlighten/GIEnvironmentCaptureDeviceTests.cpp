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

#include <cstdio>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
// One flat colour per pass: pass i paints kSkyPassColours[i].
const float kSkyPassColours[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};

// Both stages share one text and are chosen by the VERTEX and FRAGMENT defines. One decimal is
// enough because the channels are 0 or 1: {1, 1, 0} becomes vec4(1.0, 1.0, 0.0, 1.0).
std::string SkyPassProgram(const float (&colour)[3])
{
    char fragment[96];
    std::snprintf(fragment, sizeof(fragment), "gl_FragColor = vec4(%.1f, %.1f, %.1f, 1.0);", colour[0], colour[1],
                  colour[2]);
    return std::string("#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
                       "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { ") +
           fragment + " }\n#endif\n";
}

// Pass 0 uses the main program, passes 1 to 5 the further ones.
struct SkyPrograms
{
    SkyPrograms()
    {
        // All six texts are stored before a pointer to one is taken, because a growing vector
        // moves its strings and would leave earlier pointers dangling. For the same reason texts
        // must not change afterwards, and a copy of this struct would still point into the
        // original.
        for (int pass = 0; pass < 6; ++pass)
            texts.push_back(SkyPassProgram(kSkyPassColours[pass]));
        for (int pass = 1; pass < 6; ++pass)
            further.push_back(texts[size_t(pass)].c_str());
        shader = "Shader \"Hidden/Test GI Six Sided Sky\" { SubShader { Cull Off ZWrite Off ";
        for (int pass = 0; pass < 6; ++pass)
        {
            // Programs are numbered in pairs, vertex then fragment: pass 0 uses 0 and 1, pass 5
            // uses 10 and 11.
            const std::string vertex = std::to_string(pass * 2);
            const std::string fragment = std::to_string(pass * 2 + 1);
            shader += "Pass { Program \"vp\" { SubProgram \"gles gles3 \" { GpuProgramIndex " + vertex +
                      " } } Program \"fp\" { SubProgram \"gles gles3 \" { GpuProgramIndex " + fragment + " } } } ";
        }
        shader += "} Fallback Off }";
    }
    std::string shader;
    std::vector<std::string> texts;
    std::vector<const char*> further;
};

// The result borrows its pointers from programs, which must therefore outlive it. The main text
// plus the 5 further ones make the six passes.
EngineShaderSource SixSidedSkySource(const SkyPrograms& programs)
{
    return EngineShaderSource{"Hidden/Test GI Six Sided Sky",
                              programs.texts[0].c_str(),
                              programs.shader.c_str(),
                              EngineShaderSource::kGLSLES100,
                              nullptr,
                              nullptr,
                              nullptr,
                              programs.further.data(),
                              5};
}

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
    const SkyPrograms programs;
    Shader* shader = GetEngineShader(SixSidedSkySource(programs));
    ASSERT_NE(shader, nullptr);
    Material* sky = Material::CreateMaterial(shader, 61);
    ASSERT_TRUE(IsSixSidedSkybox(*sky));
    GIAmbientSettings ambient;
    ambient.mode = kAmbientModeSkybox;
    // The settings refer to the material by instance ID, so it has to stay alive until the capture
    // is done.
    ambient.skybox.SetInstanceID(sky->GetInstanceID());
    SetAmbient(ambient);

    const int32_t resolution = 8;
    // The cube has 6 * 8 * 8 texels of 4 floats, 1536 in all. They start at -1, which no pass
    // paints, so a texel left unwritten fails the comparison.
    std::vector<float> cube(EnvironmentBufferBytes(resolution) / sizeof(float), -1.0f);
    ASSERT_TRUE(CaptureEnvironment(resolution, cube.data(), *m_RenderSettings));
    for (int face = 0; face < 6; ++face)
    {
        // For face 0, which is +X, the table gives pass 2, so blue is expected.
        const float* expected = kSkyPassColours[kSkyboxPassOfFace[face]];
        // Two opposite corners and two inner texels: 9 is row 1, column 1, and 36 is row 4, column
        // 4.
        for (int texel : {0, 9, 36, 63})
        {
            const float* value = cube.data() + (face * resolution * resolution + texel) * 4;
            // Exact comparison works because 0 and 1 come through both byte storage and the
            // conversion to linear unchanged.
            EXPECT_EQ(std::vector<float>(value, value + 4),
                      (std::vector<float>{expected[0], expected[1], expected[2], 1.0f}))
                << "face " << face << ", texel " << texel;
        }
    }
    // Whatever lives on the device is released here, while real is still in scope and the device
    // exists.
    DeleteObjectImmediately(sky);
    GetTempRenderTexturePool().ReleaseAll();
    RenderSurfaceTextureMap::Cleanup();
    ForgetEngineShaders();
}
}
