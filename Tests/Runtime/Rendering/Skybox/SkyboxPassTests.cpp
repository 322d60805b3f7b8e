// Which sky geometry a material draws and with which passes: one face per pass of a six-pass
// shader, the sphere once per drawable pass otherwise, grab passes skipped; and the sun's
// constants without a sun.

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Skybox/Skybox.h"
#include "Runtime/Rendering/Skybox/SkyboxGeometry.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/ScopedCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// SkyMaterial puts this text into each ordinary pass; a grab pass gets no programs.
const std::string kSkyPassPrograms =
    "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";

// Hands out buffers and records every draw's range.
class SkyRecordingDevice : public ShaderTestDevice
{
public:
    // The returned pointers are only handles to the device's own storage and must not be
    // dereferenced as buffers. They are not null, and two buffers made in a row differ: the first
    // is slot 1, the second slot 0.
    GfxBuffer* CreateVertexBuffer() override
    {
        ++created;
        return reinterpret_cast<GfxBuffer*>(&m_Storage[created % 2]);
    }
    void DeleteBuffer(GfxBuffer*) override { ++deleted; }
    void DrawBuffers(GfxBuffer*, const VertexStreamSource* streams, int32_t, const DrawBuffersRange* ranges, int32_t,
                     VertexDeclaration*, const ShaderChannelAssignments&) override
    {
        // Keeps just the first range and the first stream's stride, so draws and strides grow
        // together, one entry for each call.
        draws.push_back(ranges[0]);
        strides.push_back(streams[0].stride);
    }
    std::vector<DrawBuffersRange> draws;
    std::vector<uint32_t> strides;
    int created = 0;
    int deleted = 0;

private:
    int m_Storage[2] = {};
};

// Puts the recording device in place of the base fixture's, so that tests can count the buffers
// and draws that the skybox functions cause. Those functions keep their buffers between draws,
// outside the fixture, which makes the release in TearDown part of every test's isolation.
class SkyboxPassTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        SetGfxDevice(&m_Sky);
        // Grab passes need render textures (the capabilities are restored after the test).
        GetGraphicsCaps().hasRenderToTexture = true;
        GetGraphicsCaps().renderTextureLevel = 1;
    }
    void TearDown() override
    {
        // A buffer left over would be a handle into this fixture's m_Sky and would reach the next
        // test, whose count of created buffers would then be wrong.
        ReleaseSkyboxBuffers();
        ShaderObjectsTest::TearDown();
    }
    // A material whose shader has the passes ("Pass" or "GrabPass").
    Material& SkyMaterial(const std::vector<const char*>& passes)
    {
        // For {"Pass", "GrabPass"} the text holds one pass with both programs followed by an empty
        // grab pass, in the order of the list.
        std::string text = "Shader \"Test/Sky\" { SubShader { ";
        for (const char* pass : passes)
            text += std::string(pass) == "GrabPass" ? "GrabPass { } " : "Pass { " + kSkyPassPrograms + " } ";
        text += "} }";
        Shader* shader = MakeShader(text);
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 61);
        m_Objects.push_back(material);
        return *material;
    }
    SkyRecordingDevice m_Sky;
};
}

// Face n starts at vertex n * 6. With a grab pass as the third pass, face 2 is missing and the
// draws go from 6 straight to 18: later faces keep their own passes and do not move up. The grab
// pass still counts towards the six that make the sky six-sided.
TEST_F(SkyboxPassTest, SixPassesDrawOneFaceEachAndASkippedPassLeavesItsFaceOut)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> passes;
        std::vector<uint32_t> firstVertices;
    };
    const Case cases[] = {
        {"six passes", {"Pass", "Pass", "Pass", "Pass", "Pass", "Pass"}, {0, 6, 12, 18, 24, 30}},
        {"third pass skipped", {"Pass", "Pass", "GrabPass", "Pass", "Pass", "Pass"}, {0, 6, 18, 24, 30}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Material& material = SkyMaterial(test.passes);
        ASSERT_TRUE(IsSixSidedSkybox(material));
        // Only the draws are reset between the cases; the count of created buffers runs on, so the
        // check after the loop covers both materials.
        m_Sky.draws.clear();
        for (int face = 0; face < kSkyboxFaceCount; ++face)
            DrawSkyboxFace(material, face);
        std::vector<uint32_t> firsts;
        for (const DrawBuffersRange& range : m_Sky.draws)
        {
            firsts.push_back(range.firstVertex);
            EXPECT_EQ(range.vertexCount, 6u);
        }
        EXPECT_EQ(firsts, test.firstVertices);
    }
    EXPECT_EQ(m_Sky.created, 1) << "the face buffer is made once";
    EXPECT_EQ(m_Sky.strides.front(), sizeof(SkyboxFaceVertex));
}

// Three passes are not six, so the sphere is used, and the grab pass in the middle leaves two
// draws.
TEST_F(SkyboxPassTest, OtherPassCountsDrawTheSphereOncePerDrawablePass)
{
    Material& material = SkyMaterial({"Pass", "GrabPass", "Pass"});
    EXPECT_FALSE(IsSixSidedSkybox(material));
    DrawSkyboxSphere(material);
    ASSERT_EQ(m_Sky.draws.size(), 2u);
    // The expected vertex count comes from building the sphere again, so the test does not depend
    // on how finely it is tessellated.
    dynamic_array<SkyboxSphereVertex> sphere(MemoryLabel::TempAlloc);
    BuildSkyboxSphereVertices(sphere);
    EXPECT_EQ(m_Sky.draws[0].vertexCount, sphere.size());
    EXPECT_EQ(m_Sky.strides[0], 28u);
    // The second call adds draws but must not create another buffer.
    DrawSkyboxSphere(material);
    EXPECT_EQ(m_Sky.created, 1) << "the sphere buffer is kept";
    ReleaseSkyboxBuffers();
    EXPECT_EQ(m_Sky.deleted, 1);
}

// The argument stays in force until the end of the test, so both draws run under it. Each one
// creates a buffer and releases it again, which is why the two counts rise together from 1 to 2.
TEST_F(SkyboxPassTest, ANativeTestRunReleasesTheBuffersAfterEachSphereDraw)
{
    Material& material = SkyMaterial({"Pass"});
    const ScopedCommandLine commandLine({"runNativeTests"});
    DrawSkyboxSphere(material);
    EXPECT_EQ(m_Sky.draws.size(), 1u);
    EXPECT_EQ(m_Sky.deleted, 1) << "released after the draw";
    DrawSkyboxSphere(material);
    EXPECT_EQ(m_Sky.created, 2) << "made anew for the next draw";
    EXPECT_EQ(m_Sky.deleted, 2);
}

// The direction matches the one an unrotated sun would give. A w of 0 marks the value as a
// direction and not a position.
TEST_F(SkyboxPassTest, WithoutASunTheSkyGetsMinusZAndBlack)
{
    SetupSkyboxLighting(m_Sky);
    const BuiltinShaderParamValues& values = m_Sky.GetBuiltinParamValues();
    const Vector4f direction = values.GetVectorParam(GetShadowBuiltinVectorIndex("_WorldSpaceLightPos0"));
    EXPECT_EQ(direction.z, -1.0f);
    EXPECT_EQ(direction.w, 0.0f);
    const Vector4f color = values.GetVectorParam(GetShadowBuiltinVectorIndex("_LightColor0"));
    EXPECT_EQ(color.x, 0.0f);
    EXPECT_EQ(color.y, 0.0f);
    EXPECT_EQ(color.z, 0.0f);
}
