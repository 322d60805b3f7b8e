// The realtime GI scene mapping: lookups by renderer and by system hash, terrain chunks in their
// atlas, and the slices scenes add and take away, with indices from scene data that point
// nowhere.

#include "Runtime/Rendering/Lighting/EnlightenSceneMapping.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// Fills both halves from one number, so 2 becomes (2, 14) and different numbers never share a
// hash. The values used here start at 1, as 0 would leave both halves zero.
Hash128 MappingHash(uint64_t value)
{
    Hash128 hash;
    hash.first = value;
    hash.second = value * 7;
    return hash;
}

EnlightenRendererInformation MappingRenderer(int32_t instanceID, int32_t systemId, float scale = 1.0f)
{
    EnlightenRendererInformation info;
    info.renderer = PPtr<Object>(instanceID);
    info.systemId = systemId;
    info.dynamicLightmapSTInSystem = Vector4f(scale, scale, 0.0f, 0.0f);
    return info;
}

// The radiosity hash is the input hash's number plus 1000, so a lookup that used the wrong one of
// the two would not match.
EnlightenSystemInformation MappingSystem(uint32_t rendererIndex, uint32_t rendererSize, int32_t atlasIndex,
                                         uint64_t hash)
{
    EnlightenSystemInformation system;
    system.rendererIndex = rendererIndex;
    system.rendererSize = rendererSize;
    system.atlasIndex = atlasIndex;
    system.inputSystemHash = MappingHash(hash);
    system.radiositySystemHash = MappingHash(hash + 1000);
    return system;
}

EnlightenSystemAtlasInformation MappingAtlas(int32_t firstSystemId)
{
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = 256;
    atlas.firstSystemId = firstSystemId;
    return atlas;
}

// A scene of three renderers in two systems and two atlases; renderer 30 is listed twice.
EnlightenSceneMapping SmallSceneMapping(int32_t idBase, uint64_t hashBase)
{
    // With idBase 20 the renderers are 21, 22 and 22. System 0 owns entry 0 and system 1 owns
    // entries 1 and 2, and each system has the atlas of its own index.
    EnlightenSceneMapping mapping;
    mapping.m_Renderers.push_back(MappingRenderer(idBase + 1, 0, 0.5f));
    mapping.m_Renderers.push_back(MappingRenderer(idBase + 2, 1));
    mapping.m_Renderers.push_back(MappingRenderer(idBase + 2, 1, 0.25f));
    mapping.m_Systems.push_back(MappingSystem(0, 1, 0, hashBase + 1));
    mapping.m_Systems.push_back(MappingSystem(1, 2, 1, hashBase + 2));
    mapping.m_SystemAtlases.push_back(MappingAtlas(0));
    mapping.m_SystemAtlases.push_back(MappingAtlas(1));
    // Runs after the last renderer is added, so that the lookup by instance ID covers the finished
    // list.
    mapping.RebuildRendererLookup();
    return mapping;
}

TEST(EnlightenSceneMappingTest, LookupsAnswerTheFirstEntryAndNothingForWhatIsUnknown)
{
    const EnlightenSceneMapping mapping = SmallSceneMapping(20, 0);
    const EnlightenRendererInformation* second = mapping.FindRendererInformation(22);
    ASSERT_NE(second, nullptr);
    // Compares addresses, since both entries for 22 carry the same ID and only their position
    // tells them apart.
    EXPECT_EQ(second, &mapping.m_Renderers[1]) << "the first of two entries wins";
    EXPECT_EQ(mapping.FindRendererInformation(99), nullptr);
    EXPECT_EQ(mapping.FindRendererInformation(0), nullptr);

    // Goes from renderer 21 to its systemId 0, and from there to that system's input hash.
    EXPECT_EQ(mapping.GetInputSystemHashOfRenderer(21), MappingHash(1));
    EXPECT_FALSE(mapping.GetInputSystemHashOfRenderer(99).IsValid());
    EXPECT_EQ(mapping.FindSystemIndex(MappingHash(2)), 1);
    EXPECT_EQ(mapping.FindSystemIndex(MappingHash(77)), -1);
    EXPECT_EQ(mapping.FindSystem(MappingHash(77)), nullptr);
    EXPECT_EQ(mapping.FindAtlasOfSystem(MappingHash(2)), &mapping.m_SystemAtlases[1]);
    EXPECT_EQ(mapping.GetAtlasOfSystem(nullptr), nullptr);
    EXPECT_EQ(mapping.GetRendererOfSystem(1), &mapping.m_Renderers[1]);
    EXPECT_EQ(mapping.GetSystemRendererCount(1), 2);
    // The value 2 is one past the last system, the boundary an off-by-one check would let through.
    for (const int32_t outside : {-1, 2, 1000})
    {
        EXPECT_EQ(mapping.GetRendererOfSystem(outside), nullptr);
        EXPECT_EQ(mapping.GetSystemRendererCount(outside), 0);
    }
    dynamic_array<Hash128> hashes;
    mapping.GetRadiositySystemHashes(hashes);
    ASSERT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[1], MappingHash(1002));
}

TEST(EnlightenSceneMappingTest, IndicesFromSceneDataThatPointNowhereAnswerNothing)
{
    EnlightenSceneMapping mapping = SmallSceneMapping(20, 0);
    // Each index is set past the end of its list: 50 among three renderers, 9 among two atlases
    // and 12 among two systems. Every lookup that follows one has to check it against the list's
    // size first.
    mapping.m_Systems[0].rendererIndex = 50;
    mapping.m_Systems[1].atlasIndex = 9;
    mapping.m_Renderers[0].systemId = 12;
    mapping.RebuildRendererLookup();
    EXPECT_EQ(mapping.GetRendererOfSystem(0), nullptr);
    EXPECT_EQ(mapping.FindAtlasOfSystem(MappingHash(2)), nullptr);
    EXPECT_FALSE(mapping.GetInputSystemHashOfRenderer(21).IsValid());

    // The terrain claims four systems starting at 40 while two exist, so neither the renderer nor
    // the hash can be matched to a chunk.
    EnlightenTerrainChunksInformation terrain{40, 2, 2};
    mapping.m_TerrainChunks.push_back(terrain);
    int32_t first = -1;
    EXPECT_FALSE(mapping.GetTerrainChunksOfRenderer(first, 21, nullptr, nullptr));
    Vector4f scaleOffset(9, 9, 9, 9);
    EXPECT_FALSE(mapping.GetTerrainChunkUVTransform(scaleOffset, 21, MappingHash(1)));
    int32_t nx = 0, ny = 0;
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(nx, ny, MappingHash(1)));
}

TEST(EnlightenSceneMappingTest, ATerrainChunkAnswersItsPlaceInTheAtlas)
{
    // A 2 x 3 terrain: six chunk systems, all drawn by renderer 5.
    EnlightenSceneMapping mapping;
    mapping.m_Renderers.push_back(MappingRenderer(5, 0));
    // The six systems share renderer entry 0, while that renderer names just system 0. A chunk is
    // therefore told apart by its system hash, not by its renderer.
    for (uint32_t j = 0; j < 6; ++j)
        mapping.m_Systems.push_back(MappingSystem(0, 1, 0, 100 + j));
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{0, 2, 3});
    mapping.RebuildRendererLookup();

    Vector4f scaleOffset;
    // Hash 104 is chunk 4. With two chunks to a row that is column 4 % 2 = 0 and row 4 / 2 = 2, so
    // the scale is (1/2, 1/3) and the offset (0, 2/3).
    ASSERT_TRUE(mapping.GetTerrainChunkUVTransform(scaleOffset, 5, MappingHash(104)));
    EXPECT_FLOAT_EQ(scaleOffset.x, 0.5f);
    EXPECT_FLOAT_EQ(scaleOffset.y, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(scaleOffset.z, 0.0f);
    EXPECT_FLOAT_EQ(scaleOffset.w, 2.0f / 3.0f);
    EXPECT_FALSE(mapping.GetTerrainChunkUVTransform(scaleOffset, 5, MappingHash(999)));

    int32_t first = -1, nx = 0, ny = 0;
    // The count outputs are optional: null is passed for the second one, which is why ny is
    // checked after the next call.
    ASSERT_TRUE(mapping.GetTerrainChunksOfRenderer(first, 5, &nx, nullptr));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(nx, 2);
    ASSERT_TRUE(mapping.GetTerrainChunkCounts(nx, ny, MappingHash(100)));
    EXPECT_EQ(ny, 3);
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(nx, ny, MappingHash(101))) << "only the first chunk names it";
}

TEST(EnlightenSceneMappingTest, AppendedScenesShiftTheirIndicesAndRemovalShiftsThemBack)
{
    EnlightenSceneMapping mapping;
    // Both scenes use the same renderer IDs but different hashes, so the hash found for renderer
    // 21 shows which scene's entry answered.
    const EnlightenSceneMapping first = SmallSceneMapping(20, 0);
    EnlightenSceneMapping second = SmallSceneMapping(20, 10);
    second.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{1, 1, 1});

    mapping.AppendScene(1, first);
    ASSERT_EQ(mapping.m_SceneRanges.size(), 1u);
    EXPECT_EQ(mapping.m_Systems[1].rendererIndex, 1u) << "appended to nothing the indices stay";
    EXPECT_EQ(mapping.m_SystemAtlases[1].firstSystemId, 1);

    // The first scene left three renderers, two systems and two atlases. The second's indices
    // therefore grow by 3 for renderers and by 2 for systems and atlases: its system 1 with atlas
    // 1 becomes system 3 with atlas 3.
    mapping.AppendScene(2, second);
    ASSERT_EQ(mapping.m_SceneRanges.size(), 2u);
    EXPECT_EQ(mapping.m_SceneRanges[1].first, 2);
    EXPECT_EQ(mapping.m_SceneRanges[1].count, 2);
    EXPECT_EQ(mapping.m_Renderers[3].systemId, 2);
    EXPECT_EQ(mapping.m_Systems[2].rendererIndex, 3u);
    EXPECT_EQ(mapping.m_Systems[3].atlasIndex, 3);
    EXPECT_EQ(mapping.m_SystemAtlases[2].firstSystemId, 2);
    EXPECT_EQ(mapping.m_TerrainChunks[0].firstSystemId, 3);
    EXPECT_EQ(mapping.FindRendererInformation(21), &mapping.m_Renderers[0]) << "the first copy's entry wins";
    // Searches by the scene number given to AppendScene and answers a position in the range list,
    // or -1.
    EXPECT_EQ(FindSceneRange(mapping.m_SceneRanges, 2), 1);
    EXPECT_EQ(FindSceneRange(mapping.m_SceneRanges, 3), -1);

    // Removing the first range: the second's systems and atlases move down by the removed counts.
    const int64_t shift = mapping.RemoveScene(0);
    // The argument of RemoveScene is a position in the range list, not a scene number. The result
    // packs two values: the low 32 bits hold the old index of the first atlas that moved, and the
    // high 32 bits the signed distance, here -2.
    EXPECT_EQ(static_cast<uint32_t>(shift & 0xFFFFFFFF), 2u) << "the first atlas after the removed ones";
    EXPECT_EQ(static_cast<int32_t>(shift >> 32), -2);
    ASSERT_EQ(mapping.m_Systems.size(), 2u);
    ASSERT_EQ(mapping.m_Renderers.size(), 3u);
    // The shifts made when appending are undone: renderer index 3 - 3 = 0, and atlas, system and
    // terrain indices 3 - 2 = 1.
    EXPECT_EQ(mapping.m_Systems[0].rendererIndex, 0u);
    EXPECT_EQ(mapping.m_Systems[1].atlasIndex, 1);
    EXPECT_EQ(mapping.m_Renderers[2].systemId, 1);
    EXPECT_EQ(mapping.m_SceneRanges[0].first, 0);
    EXPECT_EQ(mapping.m_SystemAtlases[1].firstSystemId, 1);
    EXPECT_EQ(mapping.m_TerrainChunks[0].firstSystemId, 1);
    // The lookup follows the removal as well: renderer 21 now resolves to the second scene's
    // entry, whose hash is 11.
    EXPECT_EQ(mapping.GetInputSystemHashOfRenderer(21), MappingHash(11));

    // The last range answers -1, and its terrain goes with it.
    EXPECT_EQ(mapping.RemoveScene(0), -1);
    EXPECT_TRUE(mapping.m_Systems.empty());
    EXPECT_TRUE(mapping.m_Renderers.empty());
    EXPECT_TRUE(mapping.m_TerrainChunks.empty());
    EXPECT_EQ(mapping.FindRendererInformation(21), nullptr);
    EXPECT_EQ(mapping.RemoveScene(0), -1) << "no range left";
}

TEST(EnlightenSceneMappingTest, ARangeFromSceneDataBeyondTheSystemsRemovesOnlyWhatExists)
{
    EnlightenSceneMapping mapping;
    mapping.AppendScene(1, SmallSceneMapping(20, 0));
    mapping.AppendScene(2, SmallSceneMapping(30, 10));
    // The range claims 40 systems where four exist, and one system names atlas 70 of four. Removal
    // has to stop at the end of the lists, and so takes the second scene's systems and renderers
    // too.
    mapping.m_SceneRanges[0].count = 40;
    mapping.m_Systems[0].atlasIndex = 70;
    mapping.RemoveScene(0);
    EXPECT_TRUE(mapping.m_Systems.empty());
    EXPECT_TRUE(mapping.m_Renderers.empty());
    // Only the removed range leaves the list; the other stays although its systems are gone.
    EXPECT_EQ(mapping.m_SceneRanges.size(), 1u);

    SceneRangeList ranges;
    // A count of zero yields no range at all rather than an empty one.
    ResetSceneRanges(ranges, 4, 0);
    EXPECT_TRUE(ranges.empty());
    ResetSceneRanges(ranges, 4, 3);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].count, 3);
    EXPECT_EQ(ranges[0].reserved[0], 0u);
}
}
