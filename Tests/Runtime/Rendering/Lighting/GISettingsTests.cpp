/*
 * Checks the stored layout of the global illumination settings, the conversion of version 1 data,
 * and the rule for when realtime GI is needed. Small holder types write the settings under the
 * same field name, and a converting read driven by the writer's type tree loads them into the
 * current type.
 */
#include "Runtime/Rendering/Lighting/GISettings.h"

#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// The manager that embeds the settings, reduced to that field.
struct SettingsHolder
{
    GISettings settings;
    static const char* GetTypeString() { return "LightmapSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(settings, "m_GISettings");
    }
};

// Settings as version 1 stored them.
struct StoredVersion1
{
    // Uses the type and field names of the current settings, because the converting read matches
    // stored data through the type tree.
    struct Settings
    {
        // Not stored itself: it decides whether the dynamic environment field appears in both the
        // type tree and the data.
        bool storesDynamicEnvironment = true;
        uint8_t dynamicEnvironment = 0;
        float bounceScale = 2.0f;
        static const char* GetTypeString() { return "GISettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(1);
            transfer.Transfer(bounceScale, "m_BounceScale");
            if (storesDynamicEnvironment)
                transfer.TransferWithTypeString(dynamicEnvironment, "m_DynamicEnv", "bool");
            transfer.Align();
        }
    } settings;
    static const char* GetTypeString() { return "LightmapSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(settings, "m_GISettings");
    }
};
}

TEST(GISettingsTests, StoredLayoutIsTwentyFourBytesUnderAnAlignedNode)
{
    SettingsHolder holder;
    EXPECT_EQ(WriteStreamed(holder).size(), 24u);
    const TypeTree tree = BuildTypeTree(holder, "LightmapSettings");
    const TypeTreeIterator node = TypeTreeIterator(&tree, 0).FirstChild();
    EXPECT_STREQ(node.Name(), "m_GISettings");
    EXPECT_STREQ(node.Type(), "GISettings");
    EXPECT_EQ(node.GetNode().version, 2u);
    // The fields take 22 bytes; the alignment after the last of them pads the stream by two, to
    // the 24 checked above.
    EXPECT_EQ(node.GetNode().byteSize, 22);
    EXPECT_EQ(node.GetNode().metaFlags, uint32_t(kMetaContainsAlignedData));
    // Opens the tree at node index 8 directly, with the root at index 0, so adding or moving a
    // field before it breaks this check.
    const TypeTreeIterator realtime(&tree, 8);
    EXPECT_STREQ(realtime.Name(), "m_EnableRealtimeLightmaps");
    EXPECT_EQ(realtime.GetNode().metaFlags, uint32_t(kMetaAlignAfter));

    holder.settings.m_AlbedoBoost = 3.0f;
    holder.settings.m_EnvironmentLightingMode = 1;
    holder.settings.m_EnableBakedLightmaps = 0;
    SettingsHolder read;
    ReadConverting(read, tree, WriteStreamed(holder), "LightmapSettings");
    EXPECT_EQ(read.settings.m_AlbedoBoost, 3.0f);
    EXPECT_EQ(read.settings.m_EnvironmentLightingMode, 1u);
    EXPECT_EQ(read.settings.m_EnableBakedLightmaps, 0);
}

// The old flag maps inverted: 1 becomes mode 0 and 0 becomes mode 1. Data without the flag gives
// mode 0.
TEST(GISettingsTests, VersionOneDynamicEnvironmentBecomesTheLightingMode)
{
    const struct
    {
        const char* name;
        bool stored;
        uint8_t dynamicEnvironment;
        uint32_t mode;
    } cases[] = {{"dynamic", true, 1, 0}, {"static", true, 0, 1}, {"absent", false, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoredVersion1 stored;
        stored.settings.storesDynamicEnvironment = c.stored;
        stored.settings.dynamicEnvironment = c.dynamicEnvironment;
        SettingsHolder read;
        // No case expects 7, so a conversion that left the mode untouched would show up, also when
        // the field is absent.
        read.settings.m_EnvironmentLightingMode = 7;
        ReadConverting(read, BuildTypeTree(stored, "LightmapSettings"), WriteStreamed(stored), "LightmapSettings");
        EXPECT_EQ(read.settings.m_EnvironmentLightingMode, c.mode);
        EXPECT_EQ(read.settings.m_BounceScale, 2.0f);
    }
}

// Realtime lightmaps must be enabled, and in addition either the mode is 0 or baked lightmaps are
// off. So mode 1 with both kinds enabled needs none.
TEST(GISettingsTests, RealtimeGIIsNeededByTheTable)
{
    const struct
    {
        uint32_t mode;
        uint8_t baked;
        uint8_t realtime;
        bool needed;
    } cases[] = {{0, 1, 1, true}, {1, 1, 1, false}, {1, 0, 1, true}, {0, 0, 0, false}, {1, 0, 0, false}};
    for (const auto& c : cases)
    {
        GISettings settings;
        settings.m_EnvironmentLightingMode = c.mode;
        settings.m_EnableBakedLightmaps = c.baked;
        settings.m_EnableRealtimeLightmaps = c.realtime;
        // The casts print the bytes as numbers; a uint8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message() << c.mode << " " << int(c.baked) << " " << int(c.realtime));
        EXPECT_EQ(settings.NeedsRealtimeGI(), c.needed);
    }
    GISettings defaults;
    // Moved away from its default first, so that the check proves Reset restores it.
    defaults.m_BounceScale = 5.0f;
    defaults.Reset();
    EXPECT_EQ(defaults.m_BounceScale, 1.0f);
    EXPECT_TRUE(defaults.NeedsRealtimeGI());
}
