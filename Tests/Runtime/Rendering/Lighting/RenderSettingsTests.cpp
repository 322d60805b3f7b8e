/*
 * Checks the stored form of the scene's render settings by working on their raw byte stream. Tests
 * start from the stream of a freshly reset object, overwrite single values at known offsets, read
 * the result into another object and look at its getters or at the bytes it writes back. The
 * offset constants therefore depend on the field order, which the first test pins down; a field
 * added, moved or resized shifts every offset behind it. Range limits are seen only after an
 * explicit consistency check on the loaded object.
 */
#include "Runtime/Rendering/Lighting/RenderSettings.h"

#include "Tests/Support/EveryReaderTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Stream offsets of the fields the tests change.
constexpr size_t kFogOffset = 0;
// The fog flag is one byte padded to four and the colour is four floats, so the mode starts at 4 +
// 16 = 20.
constexpr size_t kFogModeOffset = 20;
constexpr size_t kFogDensityOffset = 24;
constexpr size_t kLinearFogStartOffset = 28;
constexpr size_t kLinearFogEndOffset = 32;
constexpr size_t kAmbientModeOffset = 88;
constexpr size_t kHaloStrengthOffset = 104;
constexpr size_t kReflectionResolutionOffset = 144;
constexpr size_t kReflectionBouncesOffset = 148;
constexpr size_t kAmbientProbeOffset = 168;
// The probe holds 27 floats, so it ends at 168 + 108 = 276. One 12-byte reference follows, which
// puts the sun at 288 and the end of the stream at 300.
constexpr size_t kSunOffset = 288;
constexpr size_t kStreamedSize = 300;

template<class T>
void Put(Bytes& bytes, size_t offset, T value)
{
    // The width written is that of T, so callers name the type explicitly, as with the fog mode
    // enum, to match the stored field. The whole value must fit inside the buffer, since nothing
    // here grows it.
    memcpy(bytes.data() + offset, &value, sizeof(value));
}

class RenderSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }

    // The stream of new settings.
    Bytes DefaultStream()
    {
        Produced<RenderSettings> settings;
        settings->Reset();
        return StreamedDataOf(*settings);
    }
};

TEST_F(RenderSettingsTest, TheStoredFieldsComeInTheirOrderWithTheirTypesAndFlags)
{
    Produced<RenderSettings> settings;
    settings->Reset();
    std::vector<std::string> fields;
    const TypeTree tree = TreeOf(*settings);
    for (const std::string& line : DescribeTree(tree))
    {
        // Only the direct children of the root are wanted, and these have depth 1 at the start of
        // their line. The two substr calls cut out the text from " size=" up to " flags=", so size
        // and index are not compared.
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line.substr(2, line.find(" size=") - 2) + line.substr(line.find(" flags=")));
    }
    const std::vector<std::string> expected = {
        "m_Fog bool flags=0x4800 version=1 array=0",
        "m_FogColor ColorRGBA flags=0x200800 version=1 array=0",
        "m_FogMode int flags=0x800 version=1 array=0",
        "m_FogDensity float flags=0x800 version=1 array=0",
        "m_LinearFogStart float flags=0x800 version=1 array=0",
        "m_LinearFogEnd float flags=0x800 version=1 array=0",
        "m_AmbientSkyColor ColorRGBA flags=0x200000 version=1 array=0",
        "m_AmbientEquatorColor ColorRGBA flags=0x200000 version=1 array=0",
        "m_AmbientGroundColor ColorRGBA flags=0x200000 version=1 array=0",
        "m_AmbientIntensity float flags=0x0 version=1 array=0",
        "m_AmbientMode int flags=0x4000 version=1 array=0",
        "m_SkyboxMaterial PPtr<Material> flags=0x800 version=1 array=0",
        "m_HaloStrength float flags=0x0 version=1 array=0",
        "m_FlareStrength float flags=0x0 version=1 array=0",
        "m_FlareFadeSpeed float flags=0x0 version=1 array=0",
        "m_HaloTexture PPtr<Texture2D> flags=0x0 version=1 array=0",
        "m_SpotCookie PPtr<Texture2D> flags=0x0 version=1 array=0",
        "m_DefaultReflectionMode int flags=0x0 version=1 array=0",
        "m_DefaultReflectionResolution int flags=0x0 version=1 array=0",
        "m_ReflectionBounces int flags=0x0 version=1 array=0",
        "m_ReflectionIntensity float flags=0x0 version=1 array=0",
        "m_CustomReflection PPtr<Cubemap> flags=0x800 version=1 array=0",
        "m_AmbientProbe SphericalHarmonicsL2 flags=0x0 version=1 array=0",
        "m_GeneratedSkyboxReflection PPtr<Cubemap> flags=0x800 version=1 array=0",
        "m_Sun PPtr<Light> flags=0x0 version=1 array=0",
    };
    EXPECT_EQ(fields, expected);
    // The root's size is 297 while the stream has 300 bytes: the node size leaves out the three
    // padding bytes after the fog flag.
    EXPECT_EQ(DescribeNode(TypeTreeIterator(&tree, 0)),
              "0 Base RenderSettings size=297 index=0 flags=0x8000 version=6 array=0");
    EXPECT_EQ(StreamedDataOf(*settings).size(), kStreamedSize);
}

TEST_F(RenderSettingsTest, EveryReaderReadsWhatTheWriterWrote)
{
    Bytes bytes = DefaultStream();
    // The patches below write at fixed offsets, so a stream of another length has to stop the test
    // first.
    ASSERT_EQ(bytes.size(), kStreamedSize);
    bytes[kFogOffset] = 1;
    Put<int32_t>(bytes, kFogModeOffset, RenderSettings::kFogLinear);
    Put<int32_t>(bytes, kAmbientModeOffset, 3);
    // Coefficients are four bytes each, so sh[5] lies at 168 + 20 = 188. An index other than 0
    // also shows that the array is read in order.
    Put<float>(bytes, kAmbientProbeOffset + 5 * 4, 0.75f);
    // Outside a file a reference is stored as its instance ID in the file ID.
    Put<int32_t>(bytes, kSunOffset, -24);

    ExpectEveryReaderReadsBack<RenderSettings>(bytes, [](RenderSettings& read) {
        EXPECT_TRUE(read.GetUseFog());
        EXPECT_EQ(read.GetFogMode(), RenderSettings::kFogLinear);
        EXPECT_EQ(read.GetAmbientMode(), 3);
        EXPECT_EQ(read.GetAmbientProbe().sh[5], 0.75f);
    });
}

TEST_F(RenderSettingsTest, NewSettingsHaveTheDefaultsOfANewScene)
{
    Produced<RenderSettings> settings;
    settings->Reset();
    EXPECT_FALSE(settings->GetUseFog());
    EXPECT_EQ(settings->GetFogMode(), RenderSettings::kFogExponentialSquared);
    // Exact comparison works for these floats because the expected literals have to round to the
    // very same float as the stored defaults.
    EXPECT_EQ(settings->GetFogDensity(), 0.01f);
    EXPECT_EQ(settings->GetLinearFogEnd(), 300.0f);
    EXPECT_EQ(settings->GetAmbientSkyColor().g, 0.227f);
    EXPECT_EQ(settings->GetAmbientIntensity(), 1.0f);
    EXPECT_EQ(settings->GetHaloStrength(), 0.5f);
    EXPECT_EQ(settings->GetFlareFadeSpeed(), 3.0f);
    EXPECT_EQ(settings->GetDefaultReflectionResolution(), 128);
    EXPECT_EQ(settings->GetReflectionBounces(), 1);
    for (float coefficient : settings->GetAmbientProbe().sh)
        EXPECT_EQ(coefficient, 0.0f);
}

// Each case loads one out-of-range value, runs the consistency check and reads the same offset
// from the rewritten stream. Working on bytes lets one table cover float and integer fields
// without a getter for each.
TEST_F(RenderSettingsTest, LoadedValuesAreKeptInRange)
{
    struct Case
    {
        const char* name;
        size_t offset;
        bool isFloat;
        float stored;
        float expected;
    };
    // Integer fields keep their values in the float members too; the numbers are small enough to
    // convert both ways without loss. The fog end of 5 lies before the start of 10 and is moved to
    // 10.01, just behind the start, not back to the default of 300.
    const Case cases[] = {
        {"fog density above 1", kFogDensityOffset, true, 2.0f, 1.0f},
        {"negative fog density", kFogDensityOffset, true, -0.5f, 0.0f},
        {"halo strength above 1", kHaloStrengthOffset, true, 1.5f, 1.0f},
        {"linear fog ending before it starts", kLinearFogEndOffset, true, 5.0f, 10.01f},
        {"reflection resolution below 2", kReflectionResolutionOffset, false, 1.0f, 2.0f},
        {"no reflection bounces", kReflectionBouncesOffset, false, 0.0f, 1.0f},
        {"too many reflection bounces", kReflectionBouncesOffset, false, 9.0f, 5.0f},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        Bytes bytes = DefaultStream();
        // A valid fog range of 10 to 20 is written before the case's own value. In the linear fog
        // case the later write replaces the 20 with 5, while the other cases keep a range that
        // needs no correction.
        Put<float>(bytes, kLinearFogStartOffset, 10.0f);
        Put<float>(bytes, kLinearFogEndOffset, 20.0f);
        if (item.isFloat)
            Put<float>(bytes, item.offset, item.stored);
        else
            Put<int32_t>(bytes, item.offset, static_cast<int32_t>(item.stored));
        Produced<RenderSettings> settings;
        ReadStreamed<StreamedReader>(*settings, bytes);
        // Reading is followed by an explicit check, and the corrected values are what the object
        // writes out next.
        settings->CheckConsistency();
        const Bytes checked = StreamedDataOf(*settings);
        float value = 0.0f;
        if (item.isFloat)
        {
            memcpy(&value, checked.data() + item.offset, sizeof(value));
        }
        else
        {
            int32_t stored = 0;
            memcpy(&stored, checked.data() + item.offset, sizeof(stored));
            value = static_cast<float>(stored);
        }
        EXPECT_FLOAT_EQ(value, item.expected);
    }
}
}
