// Described shaders drawn by the real player: one with its program draws with it, one without as
// the built-in error shader. (The sample's golden frames show stored engine shaders drawing;
// refused programs are among the bad assets of SceneLanguageAssetTests.)

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The name "Test/Flat" is what the material of both cases asks for. Culling is off, so the quad
// shows whichever side it turns to the camera.
const char kFlatText[] = R"(Shader "Test/Flat" {
SubShader { Pass {
    Cull Off
    Program "vp" { SubProgram "gles gles3 " { GpuProgramIndex 0 } }
    Program "fp" { SubProgram "gles gles3 " { GpuProgramIndex 1 } }
} }
Fallback Off
})";

// One text holds both stages, told apart by the VERTEX and FRAGMENT defines. The colour is
// constant, so the frame's centre must be exactly 0, 255, 0 whatever the material or light.
const char kFlatProgram[] = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
)";

// A camera looking at a quad that fills the middle of the frame, drawn with a material over the
// shader asset given.
std::string QuadScene(const std::string& shaderAsset, const char* shaderName)
{
    // The shader asset is pasted in as raw JSON and must be a complete object, while the shader's
    // name goes between quotes as it is. The background is opaque black, a colour neither case
    // expects of the quad.
    return std::string(R"({"scenes": ["a"], "assets": {
    "Quad": {"class": "Mesh", "shape": "quad"},
    "Shaders/Flat": )") +
           shaderAsset + R"(,
    "Look": {"class": "Material", "shader": ")" +
           shaderName + R"("}},
  "objects": [
    {"name": "Eye", "position": [0, 0, -5], "camera": {"clearFlags": 2, "background": [0, 0, 0, 1]}},
    {"name": "Board", "scale": [4, 4, 4], "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Quad"}},
                                                         {"class": "MeshRenderer", "m_Materials": [{"asset": "Look"}]}]}]})";
}

TEST(DescribedShaderDrawingTest, EachStoredShaderDrawsWithTheProgramsItWasStoredWith)
{
    // The cases differ only in the "program" member, so the change from green to magenta can come
    // from nothing else.
    const struct
    {
        const char* name;
        std::string shaderAsset;
        const char* material;
        std::vector<int> centre;
    } cases[] = {
        {"a described shader with its program",
         R"({"class": "Shader", "file": "flat.shader", "program": "flat.glsl"})",
         "Test/Flat",
         {0, 255, 0}},
        {"a described shader without one: the error shader",
         R"({"class": "Shader", "file": "flat.shader"})",
         "Test/Flat",
         {255, 0, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        // Both files are written in both cases. The second case thus also shows that a program
        // lying beside the shader is not picked up unless the description names it.
        WriteWholeFile(folder.Path() + "/flat.shader", kFlatText);
        WriteWholeFile(folder.Path() + "/flat.glsl", kFlatProgram);
        const Built built = BuildDescription(folder, QuadScene(c.shaderAsset, c.material));
        ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
        const std::string path = folder.Path() + "/frame.png";
        const ProgramRun run = RunPlayer(built.dataFolder, "-headless -frames 2 -screenshot '" + path + "'");
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(ReadPNGImage(path, frame)) << run.output;
        // Rows follow each other without padding, four bytes a pixel, and alpha is dropped: in a
        // frame 1024 wide, pixel (4, 4) starts at byte (4 * 1024 + 4) * 4 = 16400.
        auto pixel = [&](int32_t x, int32_t y) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(pixel(frame.width / 2, frame.height / 2), c.centre);
        // Shows that the colour at the centre belongs to the quad and does not fill the whole
        // frame.
        EXPECT_EQ(pixel(4, 4), (std::vector<int>{0, 0, 0})) << "the clear around the quad";
    }
}
}
