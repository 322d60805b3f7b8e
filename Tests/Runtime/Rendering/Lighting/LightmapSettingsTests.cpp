/*
 * Checks the stored form of LightmapSettings against streams assembled by hand, byte by byte.
 * Small append helpers write integers, floats, references and hashes, and StoredSettings chains
 * them into one complete object whose order has to match the stored field order, since the stream
 * carries no names. One test compares a reset object with its expected size and fields, the next
 * passes the stream through the readers, and the last places the settings in the manager slot and
 * follows their probe reference.
 */
#include "Runtime/Rendering/Lighting/LightmapSettings.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/LightProbes.h"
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
void AppendLightmapInt32(Bytes& bytes, int32_t value)
{
    // The old size is kept as an offset, not a pointer, because resize may move the buffer.
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    memcpy(bytes.data() + at, &value, 4);
}

void AppendLightmapFloat(Bytes& bytes, float value)
{
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    memcpy(bytes.data() + at, &value, 4);
}

// Outside a file a reference is stored as its instance ID in the file ID and path ID 0.
void AppendLightmapReference(Bytes& bytes, int32_t instanceID)
{
    // Takes 12 bytes: -40 is written as a four-byte -40 followed by eight zero bytes, the two zero
    // integers forming the path ID.
    AppendLightmapInt32(bytes, instanceID);
    AppendLightmapInt32(bytes, 0);
    AppendLightmapInt32(bytes, 0);
}

// Sixteen bytes first, first + 1, ...
void AppendHash(Bytes& bytes, uint8_t first)
{
    for (uint8_t i = 0; i < 16; ++i)
        bytes.push_back(static_cast<uint8_t>(first + i));
}

class LightmapSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(LightmapSettingsTest, NewSettingsStoreAnEmptyMappingAndTheDefaults)
{
    Produced<LightmapSettings> settings;
    settings->Reset();
    EXPECT_EQ(settings->GetLightmapsMode(), LightmapSettings::kCombinedDirectional);
    EXPECT_EQ(settings->GetRuntimeCPUUsage(), 25);
    EXPECT_EQ(settings->GetGISettings().m_BounceScale, 1.0f);
    // Five empty arrays, the probes, no lightmaps, the mode, the GI settings, the CPU usage.
    EXPECT_EQ(StreamedDataOf(*settings).size(), 20u + 12u + 4u + 4u + 24u + 4u);

    std::vector<std::string> fields;
    for (const std::string& line : DescribeTree(TreeOf(*settings)))
    {
        // Keeps the lines at depth 1, the direct fields of the object, and cuts off the depth
        // prefix and everything from " size=" on, leaving "name type".
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line.substr(2, line.find(" size=") - 2));
    }
    EXPECT_EQ(fields,
              (std::vector<std::string>{"m_EnlightenSceneMapping EnlightenSceneMapping",
                                        "m_LightProbes PPtr<LightProbes>", "m_Lightmaps vector", "m_LightmapsMode int",
                                        "m_GISettings GISettings", "m_RuntimeCPUUsage int"}));
}

// A stored mapping with one record of each kind, one lightmap and separate directional mode.
Bytes StoredSettings(int32_t lightProbesID = -42)
{
    // Each array is written as a four-byte count followed by its records, so a changed record must
    // keep its exact length or everything after it is read from the wrong offset. The whole stream
    // is 244 bytes.
    Bytes bytes;
    AppendLightmapInt32(bytes, 1);
    AppendLightmapReference(bytes, -40);
    for (float value : {0.5f, 0.25f, 0.125f, 0.0625f})
        AppendLightmapFloat(bytes, value);
    AppendLightmapInt32(bytes, 0);
    AppendHash(bytes, 0x10);
    // A system record: five integers and two hashes, no padding.
    AppendLightmapInt32(bytes, 1);
    // The last two values, 64 and 32, are read back as atlasOffsetX and atlasOffsetY.
    for (int32_t value : {0, 1, 0, 64, 32})
        AppendLightmapInt32(bytes, value);
    AppendHash(bytes, 0x20);
    AppendHash(bytes, 0x30);
    AppendLightmapInt32(bytes, 1);
    AppendHash(bytes, 0x40);
    AppendLightmapInt32(bytes, 1);
    AppendLightmapInt32(bytes, 1024);
    AppendHash(bytes, 0x50);
    AppendLightmapInt32(bytes, 0);
    AppendLightmapInt32(bytes, 1);
    for (int32_t value : {0, 2, 3})
        AppendLightmapInt32(bytes, value);
    AppendLightmapReference(bytes, lightProbesID);
    AppendLightmapInt32(bytes, 1);
    AppendLightmapReference(bytes, -44);
    AppendLightmapReference(bytes, -46);
    AppendLightmapInt32(bytes, LightmapSettings::kSeparateDirectional);
    for (float value : {1.0f, 2.0f, 1.5f, 1.0f})
        AppendLightmapFloat(bytes, value);
    AppendLightmapInt32(bytes, 1);
    // Four raw bytes with only the first set, which complete the 24 bytes of the GI settings after
    // four floats and an integer.
    bytes.insert(bytes.end(), {1, 0, 0, 0});
    AppendLightmapInt32(bytes, 50);
    return bytes;
}

TEST_F(LightmapSettingsTest, EveryReaderReadsTheMappingLightmapsAndSettings)
{
    const Bytes bytes = StoredSettings();
    // Several checks look at the last value of a record, such as w or numChunksInY, so a field
    // skipped earlier in the record shows up. The size assertions come first because indexing an
    // empty array would be invalid.
    ExpectEveryReaderReadsBack<LightmapSettings>(bytes, [](LightmapSettings& read) {
        const EnlightenSceneMapping& mapping = read.GetSceneMapping();
        ASSERT_EQ(mapping.m_Renderers.size(), 1u);
        EXPECT_EQ(mapping.m_Renderers[0].renderer.GetInstanceID(), -40);
        EXPECT_EQ(mapping.m_Renderers[0].dynamicLightmapSTInSystem.w, 0.0625f);
        ASSERT_EQ(mapping.m_Systems.size(), 1u);
        EXPECT_EQ(mapping.m_Systems[0].atlasOffsetX, 64);
        EXPECT_EQ(mapping.m_Systems[0].atlasOffsetY, 32);
        ASSERT_EQ(mapping.m_SystemAtlases.size(), 1u);
        EXPECT_EQ(mapping.m_SystemAtlases[0].atlasSize, 1024);
        ASSERT_EQ(mapping.m_TerrainChunks.size(), 1u);
        EXPECT_EQ(mapping.m_TerrainChunks[0].numChunksInY, 3);
        EXPECT_EQ(read.GetLightProbes().GetInstanceID(), -42);
        ASSERT_EQ(read.GetLightmaps().size(), 1u);
        EXPECT_EQ(read.GetLightmaps()[0].m_IndirectLightmap.GetInstanceID(), -46);
        EXPECT_EQ(read.GetLightmapsMode(), LightmapSettings::kSeparateDirectional);
        EXPECT_EQ(read.GetGISettings().m_IndirectOutputScale, 2.0f);
        EXPECT_EQ(read.GetRuntimeCPUUsage(), 50);
    });
}

TEST_F(LightmapSettingsTest, TheSceneLightProbesAreThoseOfTheActiveLightmapSettings)
{
    EXPECT_EQ(GetSceneLightProbes(), nullptr);
    Produced<LightProbes> probes;
    Produced<LightmapSettings> settings;
    ReadStreamed<StreamedReader>(*settings, StoredSettings(probes->GetInstanceID()));
    SetManagerInSlot(kLightmapSettingsSlot, settings.object);
    EXPECT_EQ(GetLightmapSettingsIfAny(), settings.object);
    EXPECT_EQ(GetSceneLightProbes(), probes.object);

    // A reference to an object of another class resolves to none.
    Produced<LightmapSettings> other;
    // Reads into the object already in the slot, so the lookup must follow the new reference
    // without the manager being set again.
    ReadStreamed<StreamedReader>(*settings, StoredSettings(other->GetInstanceID()));
    EXPECT_EQ(GetSceneLightProbes(), nullptr);
    // The slot holds a plain pointer to a local's object, so it is emptied before that local goes
    // out of scope.
    SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    EXPECT_EQ(GetSceneLightProbes(), nullptr);
}
}
