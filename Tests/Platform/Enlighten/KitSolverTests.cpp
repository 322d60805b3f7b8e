/*
 * Checks the lighting solver from its small helpers up to whole update runs. Test subclasses of
 * the system, its manager and its output texture stand in at the virtual hooks, so written pixels
 * and update notices can be inspected directly. The data is tiny, eight texels over two clusters,
 * which lets expected values be worked out by hand. Some tests call the solver on a system
 * themselves, while others go through the manager's Tick and Flush to see which systems it chooses
 * to solve. The fixture keeps an allocator installed and fails a test that leaves kit memory
 * behind.
 */
#include "Platform/Enlighten/KitMultithreadUpdateManager.h"
#include "Platform/Enlighten/KitSolver.h"
#include "Platform/Enlighten/KitWorkspaces.h"
#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace gikit::test
{
namespace
{
// An output texture over pixel memory of its own, rows at the given pitch.
class SolverPixelTexture : public GpuTexture, public GpuTextureUpdater
{
public:
    // The 0xCD fill marks bytes nobody has written, which is how the tests detect writes into
    // padding or into a rejected texture.
    SolverPixelTexture(int32_t format, int32_t rowPitch, int32_t rows)
        : pixels(size_t(rowPitch) * size_t(rows), 0xCD),
          m_Format(format),
          m_RowPitch(rowPitch)
    {
    }
    // Pairs with KitNew in CreateOutputTexture; the object is gone after this call.
    void Release() override { KitDelete(this); }
    // The texture is its own updater, so the pointer lasts as long as the texture does.
    GpuTextureUpdater* GetUpdater() override { return this; }
    void* GetTextureData(int) override { return pixels.data(); }
    int32_t GetRowPitch() const override { return m_RowPitch; }
    void OutputWritten() override { ++writes; }
    bool HasFormat(int32_t format) const override { return format == m_Format; }

    std::vector<uint8_t> pixels;
    int writes = 0;

private:
    int32_t m_Format;
    int32_t m_RowPitch;
};

// Two texels wider than the fixture's four-texel output, so each row ends in padding that the
// solver must leave alone.
constexpr int32_t kSolverPitchTexels = 6;

class SolverSystem : public System
{
public:
    SolverSystem(const RadiosityCore& core, const InputWorkspace& workspace, uint32_t flags)
        : System(core, workspace, nullptr, flags)
    {
    }
    // Plain views of the textures handed out by CreateOutputTexture, null until then. The test
    // does not release them.
    SolverPixelTexture* textures[2] = {};
    int notices = 0;

protected:
    GpuTexture* CreateOutputTexture(int outputIndex, int32_t format) override
    {
        // The pitch is in bytes, 6 x 4 = 24, and does not follow the output width; the narrow-row
        // test depends on that.
        auto* texture =
            KitNew<SolverPixelTexture>("SolverPixelTexture", format, kSolverPitchTexels * 4, GetOutputHeight());
        textures[outputIndex] = texture;
        return texture;
    }
    void OnOutputsUpdated() override { ++notices; }
};

class SolverManager : public MultithreadCpuUpdateManager
{
public:
    SolverManager() : MultithreadCpuUpdateManager(UpdateManagerProperties()) {}
    // The system created most recently, kept so that tests can reach the SolverSystem members
    // behind the base interface.
    SolverSystem* last = nullptr;

protected:
    System* CreateSystem(const RadiosityCore& core, const InputWorkspace& workspace, const VisibilityData*,
                         uint32_t outputFlags) override
    {
        last = KitNew<SolverSystem>("SolverSystem", core, workspace, outputFlags);
        return last;
    }
};

// Alpha is a multiplier shared by the three colours: a channel and alpha of 255 give kRGBMRange,
// and halving either halves the result.
float DecodeRGBM(const uint8_t* texel, int channel)
{
    return kRGBMRange * (texel[3] / 255.0f) * (texel[channel] / 255.0f);
}

class KitSolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Core.systemGuid = {4, 5};
        m_Core.outputWidth = 4;
        m_Core.outputHeight = 2;
        m_Workspace.systemGuid = {4, 5};
        m_Workspace.clusterCount = 2;
        m_Materials.clusterCount = 2;
        m_Materials.materialIdentities.assign(2 * kMaterialIdentitySize, 0);
        // The first material's identity stays all zero, so the two differ in a single byte. The
        // material lookups further down rely on this.
        m_Materials.materialIdentities[kMaterialIdentitySize] = 1; // the second material's identity
    }
    // Runs after the test's own managers and buffers are destroyed but before the fixture's
    // members are.
    void TearDown() override { EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty()); }

    Allocator m_Allocator;
    // Declared after m_Allocator, whose address it holds, so it is destroyed first.
    ScopedKitAllocator m_KitAllocator{&m_Allocator};
    RadiosityCore m_Core;
    InputWorkspace m_Workspace;
    AlbedoMaterialData m_Materials;
};
}

// The falloff table holds entries at fixed squared distances; between them the solver interpolates
// and from distance 1 on there is no light.
TEST_F(KitSolverTest, FalloffIsSampledAtTheTablesDistancesAndEndsAtTheRange)
{
    float table[kFalloffTableSize];
    // Entry i holds i x 0.01, so a result reveals which entry was read. Distance k belongs to
    // entry k + 2, and halfway between distances 3 and 4 the expected value is 0.055, while
    // distance 0 reads entry 14.
    for (int i = 0; i < kFalloffTableSize; ++i)
        table[i] = float(i) * 0.01f;
    EXPECT_FLOAT_EQ(SampleFalloff(table, kFalloffTableDistances[0]), table[2]);
    EXPECT_FLOAT_EQ(SampleFalloff(table, kFalloffTableDistances[6]), table[8]);
    EXPECT_FLOAT_EQ(SampleFalloff(table, 0.0f), table[14]);
    const float between = 0.5f * (kFalloffTableDistances[3] + kFalloffTableDistances[4]);
    EXPECT_NEAR(SampleFalloff(table, between), 0.5f * (table[5] + table[6]), 1e-6f);
    EXPECT_EQ(SampleFalloff(table, 1.0f), 0.0f);
    EXPECT_EQ(SampleFalloff(table, 3.0f), 0.0f);
    EXPECT_EQ(SampleFalloff(nullptr, 0.2f), 0.0f);
}

TEST_F(KitSolverTest, RGBMEncodingDecodesWithinAStepAndBlackIsZero)
{
    const float cases[][3] = {{0.5f, 0.25f, 0.125f}, {4.9f, 1.0f, 0.0f}, {0.01f, 0.02f, 0.03f}, {9.0f, 9.0f, 9.0f}};
    for (const auto& value : cases)
    {
        uint8_t texel[4];
        EncodeRGBM(Float4{value[0], value[1], value[2], 1}, texel);
        // The tolerance is one 8-bit step of a channel at the alpha the encoder chose, so darker
        // colours are held to a finer error. Input above kRGBMRange is expected back as
        // kRGBMRange.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(DecodeRGBM(texel, c), std::min(value[c], kRGBMRange), kRGBMRange * texel[3] / 255.0f / 255.0f)
                << c;
    }
    // Starts non-zero so that the zeros, alpha included, must have been written by the encoder.
    uint8_t black[4] = {1, 1, 1, 1};
    EncodeRGBM(Float4{0, 0, 0, 1}, black);
    EXPECT_EQ(std::vector<uint8_t>(black, black + 4), std::vector<uint8_t>(4, 0));
}

// Each texel reflects the light arriving at the system by the albedo of its cluster; rows are
// written at the texture's pitch and nothing past the output's width.
TEST_F(KitSolverTest, ASystemsTexelsAreItsClusterAlbedoTimesTheArrivingLight)
{
    SolverManager manager;
    // AllocateSystem reaches CreateSystem, which sets manager.last; the assertion must hold before
    // last is dereferenced.
    ASSERT_TRUE(manager.AddSystem(
        manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, kIrradianceOutputFlag | kDirectionalityOutputFlag)));
    SolverSystem& system = *manager.last;
    AlbedoBuffer albedo(m_Workspace);
    albedo.clusters = {Float4{0.5f, 0.5f, 0.5f, 1}, Float4{1.0f, 0.25f, 0.0f, 1}};
    SystemAlbedoData albedoData;
    // Holds the buffer's address, so albedo has to stay alive through the solve.
    albedoData.albedo = &albedo;
    system.SetAlbedoData(albedoData);
    // Must come before the solve: this is what creates the textures whose pixels are read below.
    system.AttachOutputTextures();

    SolverLight sun;
    sun.kind = kDirectionalLightKind;
    sun.direction = Float4{0, -1, 0, 0};
    sun.colour = Float4{0.75f, 0.5f, 0.25f, 1};
    SolveSystem(system, Float4{0.25f, 0.5f, 0.75f, 1}, {sun});

    // Environment and sun add up to 1 in each channel, 0.25 + 0.75, 0.5 + 0.5 and 0.75 + 0.25, so
    // a texel should equal its cluster's albedo.
    const float irradiance[3] = {1.0f, 1.0f, 1.0f};
    SolverPixelTexture& output = *system.textures[kIrradianceOutput];
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < kSolverPitchTexels; ++x)
        {
            const uint8_t* texel = output.pixels.data() + (y * kSolverPitchTexels + x) * 4;
            if (x >= 4)
            {
                EXPECT_EQ(texel[0], 0xCD) << "past the output's width";
                continue;
            }
            // Spreads eight texels evenly over two clusters: indices 0 to 3 give 0 and 4 to 7 give
            // 1, so each row has its own cluster.
            const Float4& cluster = albedo.clusters[(y * 4 + x) * 2 / 8];
            const float expected[3] = {cluster.x * irradiance[0], cluster.y * irradiance[1], cluster.z * irradiance[2]};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(DecodeRGBM(texel, c), expected[c], 1.0f / 255.0f) << x << "," << y;
        }
    const uint8_t* direction = system.textures[kDirectionalityOutput]->pixels.data();
    // Directions are stored with -1 to 1 mapped onto 0 to 255, so 0 lands on 128 and 1 on 255.
    EXPECT_EQ(direction[0], 128);
    EXPECT_EQ(direction[1], 255) << "towards the light, which shines down";
    EXPECT_EQ(direction[2], 128);
    EXPECT_EQ(direction[3], 255);
    EXPECT_EQ(system.GetUpdatedOutputs(), kIrradianceOutputFlag | kDirectionalityOutputFlag);
    // Two outputs were written, but the system is told once per solve.
    EXPECT_EQ(system.notices, 1);
    EXPECT_FALSE(system.NeedsSolve());
}

// A texture whose rows are narrower than the output is left alone rather than written over.
TEST_F(KitSolverTest, ATextureWithRowsNarrowerThanTheOutputIsNotWritten)
{
    // Seven texels need 28 bytes a row, while the texture offers 24.
    m_Core.outputWidth = kSolverPitchTexels + 1;
    SolverManager manager;
    ASSERT_TRUE(manager.AddSystem(manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, kIrradianceOutputFlag)));
    SolverSystem& system = *manager.last;
    system.AttachOutputTextures();
    SolveSystem(system, Float4{1, 1, 1, 1}, {});
    const std::vector<uint8_t>& pixels = system.textures[kIrradianceOutput]->pixels;
    EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 0xCD));
    EXPECT_EQ(system.textures[kIrradianceOutput]->writes, 0);
}

TEST_F(KitSolverTest, ProbesTakeTheEnvironmentAsAmbientAndNothingFromABlackLight)
{
    ProbeSetCore core;
    core.probeSetGuid = {9, 9};
    core.probeCount = 2;
    const Float4 positions[2] = {};
    float output[54];
    // A non-zero fill, so the expected zeros have to be written by the solver.
    std::fill(output, output + 54, 7.0f);
    ProbeSet probes(core, positions, output);
    SolverLight black;
    black.colour = Float4{0, 0, 0, 1};
    // With a real direction, the light would show up in the directional coefficients if its black
    // colour were not multiplied in.
    black.direction = Float4{0, 0, 1, 0};
    SolveProbeSet(probes, Float4{0.25f, 0.5f, 0.75f, 1}, {black});
    for (int probe = 0; probe < 2; ++probe)
        for (int i = 0; i < 27; ++i)
        {
            // A probe takes 27 floats, nine per colour channel, so the ambient terms sit at 0, 9
            // and 18 and the second probe starts at 27.
            const float expected = i == 0 ? 0.25f : i == 9 ? 0.5f : i == 18 ? 0.75f : 0.0f;
            EXPECT_FLOAT_EQ(output[probe * 27 + i], expected) << probe << ":" << i;
        }
}

// A system solves at first, then only when lights, the environment, its albedo or a request changed.
TEST_F(KitSolverTest, AnUpdateRunSolvesOnlySystemsWhoseInputsChanged)
{
    SolverManager manager;
    ASSERT_TRUE(manager.AddSystem(manager.AllocateSystem(&m_Core, &m_Workspace, nullptr, kIrradianceOutputFlag)));
    SolverSystem& system = *manager.last;
    // The counters are read straight after this returns, so Flush has to come last and wait for
    // the work that Tick started.
    auto runOnce = [&manager] {
        manager.Tick();
        manager.Flush();
    };
    runOnce();
    EXPECT_EQ(system.notices, 1) << "first solve";
    runOnce();
    EXPECT_EQ(system.notices, 1) << "nothing changed";

    DirectionalLight light;
    light.direction = Float4{0, 0, 1, 0};
    light.colour = Float4{1, 1, 1, 1};
    // The light is captured by value, and the address passed on is that of the closure's copy, so
    // it does not depend on this function's local.
    manager.Submit([light](UpdateManager& worker) {
        static_cast<MultithreadCpuUpdateManager&>(worker).UpdateLightOnWorker(Guid{1, 1}, &light, 0, 1, 1, 1);
    });
    runOnce();
    EXPECT_EQ(system.notices, 2) << "a light came";
    EXPECT_EQ(manager.GetLightCount(), 1u);

    // Six faces of 8 x 8 texels in one colour, so the average is exactly that colour.
    std::vector<Float4> cube(8 * 8 * 6, Float4{0.5f, 0.5f, 0.5f, 1});
    manager.SetEnvironment(Guid{0, 8}, 8, cube.data());
    runOnce();
    EXPECT_EQ(system.notices, 3) << "the environment came";
    EXPECT_FLOAT_EQ(manager.GetEnvironmentAverage().x, 0.5f);

    manager.RemoveEnvironment(Guid{0, 9});
    runOnce();
    EXPECT_EQ(system.notices, 3) << "another environment's removal changes nothing";
    EXPECT_TRUE(manager.HasEnvironment());

    // One known and one unknown light are removed before a single run: the count of solves rises
    // by one, and the unknown guid does no harm.
    manager.RemoveLight(Guid{1, 1});
    manager.RemoveLight(Guid{2, 2});
    runOnce();
    EXPECT_EQ(system.notices, 4);
    EXPECT_EQ(manager.GetLightCount(), 0u);

    // No input changes here; the request alone has to bring about the solve.
    manager.UpdateAllSystems(-1);
    runOnce();
    EXPECT_EQ(system.notices, 5);
}

TEST_F(KitSolverTest, ClustersAverageTheirTexelsAndEmissionIsClampedOrOverridden)
{
    // Two clusters: the top row and the bottom row of a 2 x 2 image.
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 200, 200, 200, 255, 200, 200, 200, 255};
    // The pitch is 8 bytes, two texels of four. The top row is one red and one green texel, which
    // average to 0.5 in both channels; the bottom row is 200 / 255, about 0.784.
    const TextureDescription image{pixels, 2, 2, 8};
    DynamicMaterialWorkspace workspace(m_Materials);
    AlbedoBuffer albedo(m_Workspace);
    ASSERT_TRUE(SetAlbedoFromTexture(workspace, m_Materials, &image, 1, albedo));
    EXPECT_FLOAT_EQ(albedo.clusters[0].x, 0.5f);
    EXPECT_FLOAT_EQ(albedo.clusters[0].y, 0.5f);
    EXPECT_FLOAT_EQ(albedo.clusters[1].z, 200.0f / 255.0f);
    // The count claims a second image that does not exist, so the call must refuse before reading
    // it.
    EXPECT_FALSE(SetAlbedoFromTexture(workspace, m_Materials, &image, 2, albedo)) << "one image only";
    // A pitch of 4 bytes cannot hold two texels of 4 bytes, so the image is rejected.
    const TextureDescription narrowPitch{pixels, 2, 2, 4};
    EXPECT_FALSE(SetAlbedoFromTexture(workspace, m_Materials, &narrowPitch, 1, albedo));

    EmissionBuffer emission(m_Workspace);
    ASSERT_TRUE(SetEmissionFromTexture(workspace, m_Materials, &image, 1, emission, 0.6f));
    EXPECT_FLOAT_EQ(emission.clusters[1].x, 0.6f) << "clamped to the range";

    std::vector<uint8_t> scratch(CalcMaterialGuidsLookupWorkspaceSize(m_Materials));
    uint8_t identity[kMaterialIdentitySize] = {};
    // Matches the identity that SetUp gave the second material.
    identity[0] = 1;
    uint8_t masks[kMaterialMaskSize];
    std::memset(masks, 0xFF, sizeof(masks));
    ASSERT_TRUE(SetMaterialEmissionColour(workspace, m_Materials, identity, masks, Float4{0.214f, 0.214f, 0.214f, 1},
                                          scratch.data()));
    // The colour is kept in the workspace, so it has to be set before this call. The high limit
    // keeps clamping out of the result: cluster 1 shows 0.214 rather than its texels' 0.784.
    ASSERT_TRUE(SetEmissionFromTexture(workspace, m_Materials, &image, 1, emission, 97.0f));
    EXPECT_FLOAT_EQ(emission.clusters[0].x, 0.5f) << "the first material keeps its texels";
    EXPECT_FLOAT_EQ(emission.clusters[1].x, 0.214f) << "the second emits its colour";

    uint8_t unknown[kMaterialIdentitySize] = {};
    unknown[3] = 7;
    EXPECT_FALSE(SetMaterialAlbedo(workspace, m_Materials, unknown, masks, scratch.data()));
    EXPECT_FALSE(SetMaterialEmissionColour(workspace, m_Materials, identity, masks, Float4{}, nullptr));
    // The mask selects which identity bits are compared. With full masks the unknown identity
    // matches no material, but with none kept it matches them regardless of its bytes.
    std::memset(masks, 0, sizeof(masks));
    EXPECT_TRUE(SetMaterialAlbedo(workspace, m_Materials, unknown, masks, scratch.data())) << "no bit kept";
}

TEST_F(KitSolverTest, AUnitThatRaisesCountsAsDoneAndTheRestStillRun)
{
    int ran = 0;
    // The middle unit throws an int, which a handler for std::exception alone would miss. The loop
    // ends when RunTask returns false, and a null context returns false at once.
    WorkerContext context({[&ran] { ++ran; }, [] { throw 1; }, [&ran] { ++ran; }});
    while (RunTask(&context, 0))
    {
    }
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(context.GetFailedUnitCount(), 1);
    EXPECT_FALSE(RunTask(nullptr, 0));
}
}
