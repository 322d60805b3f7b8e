// The lightmap settings at draw time and across scene loads: keywords and textures a renderer
// binds, the decode values, the shares several loaded scenes hold and how renderers' indices follow
// them, and the scene mapping's load checks.

#include "Runtime/Rendering/Lighting/LightmapSettings.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Formats/HDRDecodeValues.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Drives LightmapSettings directly, without loading scene files, against a null graphics device
// whose built-in parameter table can be written and read back. Draw tests put a marker texture ID
// in the slots, run the per-draw setup and compare slots and keyword string. Share tests append
// and remove lightmaps under made-up scene handles and check how ranges and renderer indices
// follow. The conversion and mapping tests write small stored forms and read them back through the
// real loading code. The device is swapped in globally for each test and must be swapped out
// before the fixture dies.
class LightmapBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        InitBuiltinParamNames();
        InitShaderKeywords();
        // The device pointer is global, so the one in use is kept here for TearDown to put back.
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
    }
    // m_Device dies with the fixture, so the global pointer has to leave it first. Objects a test
    // produces are locals of the test body and have gone by then, while m_Device was still the
    // current device.
    void TearDown() override { SetGfxDevice(m_Previous); }

    uint32_t Bound(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexEnvParam(name, &index)) << name;
        // An unknown name gives 999, which no test expects, so the caller's comparison fails as
        // well instead of reading slot -1.
        return index >= 0 ? m_Device.GetBuiltinParamValues().GetTexEnvParam(index).textureID : 999u;
    }
    void SetBound(const char* name, uint32_t id)
    {
        int index = -1;
        ASSERT_TRUE(FindBuiltinTexEnvParam(name, &index));
        // The whole value is read and written back with a new texture ID, so the slot's other
        // fields stay as they were.
        BuiltinTexEnvValue value = m_Device.GetBuiltinParamValues().GetTexEnvParam(index);
        value.textureID = id;
        m_Device.GetBuiltinParamValues().SetTexEnvParam(index, value);
    }
    std::string Keywords() const { return GetShaderKeywordString(m_State.keywords).c_str(); }

    // n lightmap entries referring to the textures (cycled).
    static dynamic_array<LightmapData> Lightmaps(size_t n, const std::vector<int32_t>& textures = {})
    {
        dynamic_array<LightmapData> lightmaps(MemoryLabel::DynamicArray);
        for (size_t i = 0; i < n; ++i)
        {
            LightmapData& data = lightmaps.push_back();
            // Assigning a default value puts the fields other than the texture at their defaults;
            // with no textures given, the entry keeps its default reference too.
            data = LightmapData();
            if (!textures.empty())
                data.m_Lightmap = PPtr<Object>(textures[i % textures.size()]);
        }
        return lightmaps;
    }

    NullGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    GlobalShaderState m_State;
};

TEST_F(LightmapBindingTest, ADrawBindsItsLightmapsAndSetsTheKeywords)
{
    Produced<Texture2D> first;
    Produced<Texture2D> second;
    Produced<LightmapSettings> settings;
    settings->Reset();
    // Table index 0 is the first texture and index 1 the second, so the static index in the cases
    // below decides which ID gets bound.
    settings->SetLightmaps(Lightmaps(2, {GetInstanceIDOf(first.object), GetInstanceIDOf(second.object)}));
    // One realtime entry, in the order lightmap, directionality, normal. Realtime index 0 is
    // therefore the only one inside the table.
    const DynamicLightmapTextureIDs dynamic[] = {{41, 42, 43}};
    settings->SetDynamicLightmapTextures(dynamic, 1);
    const uint32_t firstID = first->GetTextureID().value;
    const uint32_t secondID = second->GetTextureID().value;
    // Texture 0 is what an index past the table binds, so a real ID of 0 would make the two
    // outcomes look alike.
    ASSERT_NE(firstID, 0u);

    struct Case
    {
        const char* name;
        int32_t mode;
        // The low 16 bits are the static index and the high 16 bits the realtime one; 0xFFFF and
        // 0xFFFE both mean no lightmap. For example 0xFFFF0001 is static 1 without realtime, and
        // 0x00030000 is static 0 with realtime 3, which lies past the one-entry table.
        uint32_t indices;
        const char* keywords;
        uint32_t lightmap;
        // The mode decides how many realtime slots are written: mode 0 the lightmap alone, mode 1
        // also the directionality, mode 2 also the normal. An index past the table writes 0 to the
        // slots of its mode and leaves the rest.
        uint32_t dynamicLightmap;
        uint32_t directionality;
        uint32_t normal;
    };
    // 77 marks a slot the draw leaves alone.
    const Case cases[] = {
        {"no lightmaps in any mode", 2, 0xFFFFFFFFu, "DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_OFF LIGHTMAP_OFF", 77, 77, 77,
         77},
        {"static 1, combined", 1, 0xFFFF0001u, "DIRLIGHTMAP_COMBINED DYNAMICLIGHTMAP_OFF LIGHTMAP_ON", secondID, 77, 77,
         77},
        {"static past the table binds texture 0", 0, 0xFFFF0005u, "DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_OFF LIGHTMAP_ON", 0,
         77, 77, 77},
        {"dynamic only, separate", 2, 0x0000FFFEu, "DIRLIGHTMAP_SEPARATE DYNAMICLIGHTMAP_ON LIGHTMAP_OFF", 77, 41, 42,
         43},
        {"dynamic only, non-directional", 0, 0x0000FFFFu, "DIRLIGHTMAP_OFF DYNAMICLIGHTMAP_ON LIGHTMAP_OFF", 77, 41, 77,
         77},
        {"both, dynamic past the table", 1, 0x00030000u, "DIRLIGHTMAP_COMBINED DYNAMICLIGHTMAP_ON LIGHTMAP_ON", firstID,
         0, 0, 77},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        for (const char* name :
             {"kestrum_Lightmap", "kestrum_DynamicLightmap", "kestrum_DynamicDirectionality", "kestrum_DynamicNormal"})
            SetBound(name, 77);
        m_State.keywords = ShaderKeywordMask();
        // Keywords left from an earlier draw are imitated here. The draw must switch off those
        // that don't apply, because the test compares the full keyword string: with no lightmaps,
        // LIGHTMAP_ON and DIRLIGHTMAP_SEPARATE both have to give way to their OFF forms.
        m_State.keywords.Enable(GetShaderKeywordIndex("LIGHTMAP_ON"));
        m_State.keywords.Enable(GetShaderKeywordIndex("DIRLIGHTMAP_SEPARATE"));
        settings->SetLightmapsMode(test.mode);
        settings->SetupLightmapsForDraw(test.indices, m_State);
        EXPECT_EQ(Keywords(), test.keywords);
        EXPECT_EQ(Bound("kestrum_Lightmap"), test.lightmap);
        EXPECT_EQ(Bound("kestrum_DynamicLightmap"), test.dynamicLightmap);
        EXPECT_EQ(Bound("kestrum_DynamicDirectionality"), test.directionality);
        EXPECT_EQ(Bound("kestrum_DynamicNormal"), test.normal);
    }
}

TEST_F(LightmapBindingTest, DecodeValuesWithoutLightmapsAndOfTheRealtimeLightmaps)
{
    Produced<LightmapSettings> settings;
    settings->Reset();
    // Without lightmaps there is no texture to take a format from, and the decode values come out
    // as those of format 0.
    const HDRDecodeValues format0 = GetHDRDecodeValues(0, false);
    const Vector4f decode = settings->GetLightmapHDRDecodeValues();
    EXPECT_EQ(decode.x, format0.x);
    EXPECT_EQ(decode.y, format0.y);
    const Vector4f dynamic = settings->GetDynamicLightmapHDRDecodeValues();
    EXPECT_EQ(dynamic.x, 5.0f);
    EXPECT_EQ(dynamic.y, 0.45454547f);
    EXPECT_EQ(dynamic.z, 0.0f);
    EXPECT_EQ(dynamic.w, 0.0f);
}

// Three scenes: handles 1 (5 lightmaps), 2 (3 lightmaps), 3 (none).
TEST_F(LightmapBindingTest, LoadedScenesJoinTheirSharesAndUnloadingCutsThemOut)
{
    Produced<LightmapSettings> active;
    active->Reset();
    active->SetLightmaps(Lightmaps(5));
    // No objects are passed, so the settings' own five lightmaps are recorded as the range of
    // scene 1.
    active->OnSceneLoaded(1, nullptr, 0, 0);
    ASSERT_EQ(active->GetLightmapRanges().size(), 1u);

    // The second scene: its own settings and a renderer of each kind of index.
    Produced<LightmapSettings> loaded;
    loaded->Reset();
    loaded->SetLightmaps(Lightmaps(3));
    loaded->SetLightmapsMode(2);
    Produced<MeshRenderer> lit(23);
    Produced<MeshRenderer> unlit(23);
    Produced<MeshRenderer> mapped(23);
    lit->SetLightmapIndex(2);
    unlit->SetLightmapIndex(0xFFFE);
    mapped->SetLightmapIndex(0xFFFF);
    // The list stands for the objects of the arriving scene: its settings supply the share to
    // append, and its renderers are the ones to shift.
    Object* objects[] = {loaded.object, lit.object, unlit.object, mapped.object};
    // Started after the first load, so the count below covers the second load alone.
    LogEntryRecorder log;
    active->OnSceneLoaded(2, objects, 4, 1);
    // The new share starts at 5, behind the first scene's entries, so index 2 becomes 2 + 5 = 7.
    // The two reserved values are not positions in the table and must not be shifted.
    EXPECT_EQ(lit->GetLightmapIndex(), 7);
    EXPECT_EQ(unlit->GetLightmapIndex(), 0xFFFE);
    EXPECT_EQ(mapped->GetLightmapIndex(), 0xFFFF);
    EXPECT_EQ(active->GetLightmaps().size(), 8u);
    EXPECT_EQ(active->GetLightmapTextureIDs().size(), 8u);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "The loaded level has a different lightmaps mode than the current one. "
                                        "Current: 1. Loaded: 2. Will use: 1.");
    // A differing mode is only reported; the active settings keep their own mode.
    EXPECT_EQ(active->GetLightmapsMode(), 1);

    // A scene with nothing to share adds no range.
    Produced<LightmapSettings> empty;
    empty->Reset();
    Object* emptyObjects[] = {empty.object};
    active->OnSceneLoaded(3, emptyObjects, 1, 5);
    EXPECT_EQ(active->GetLightmapRanges().size(), 2u);

    // Unloading the first scene: the second's share moves down by 5.
    active->OnSceneUnloaded(1);
    // Entries 0 to 4 go and the remaining range starts at 0 again. The lit renderer's 7 lies at or
    // above the removed end, so it returns to 2, while the reserved values stay.
    EXPECT_EQ(active->GetLightmaps().size(), 3u);
    ASSERT_EQ(active->GetLightmapRanges().size(), 1u);
    EXPECT_EQ(active->GetLightmapRanges()[0].first, 0);
    EXPECT_EQ(lit->GetLightmapIndex(), 2);
    EXPECT_EQ(unlit->GetLightmapIndex(), 0xFFFE);
    EXPECT_EQ(mapped->GetLightmapIndex(), 0xFFFF);

    // The last share: nothing shifts.
    active->OnSceneUnloaded(2);
    EXPECT_TRUE(active->GetLightmaps().empty());
    // No entries followed the removed share, so the index stays 2 although the table is now empty.
    EXPECT_EQ(lit->GetLightmapIndex(), 2);
}

TEST_F(LightmapBindingTest, RemovingASceneReportsHowLaterIndicesMove)
{
    Produced<LightmapSettings> settings;
    settings->Reset();
    settings->AppendLightmaps(1, Lightmaps(5));
    settings->AppendLightmaps(2, Lightmaps(3));
    // An empty share records no range, so scene 3 leaves the count at two.
    settings->AppendLightmaps(3, Lightmaps(0));
    EXPECT_EQ(settings->GetLightmapRanges().size(), 2u);
    // An unknown handle removes nothing and reports threshold -1 with shift 0, the same answer as
    // when no later index has to move.
    const LightmapIndexShift none = settings->RemoveLightmapsOfScene(9);
    EXPECT_EQ(none.threshold, -1);
    EXPECT_EQ(none.shift, 0);
    const LightmapIndexShift first = settings->RemoveLightmapsOfScene(1);
    // Scene 1 held entries 0 to 4, so indices from 5 on move by -5: scene 2's entries 5 to 7
    // become 0 to 2.
    EXPECT_EQ(first.threshold, 5);
    EXPECT_EQ(first.shift, -5);
    const LightmapIndexShift last = settings->RemoveLightmapsOfScene(2);
    EXPECT_EQ(last.threshold, -1);
    EXPECT_EQ(last.shift, 0);
}

TEST_F(LightmapBindingTest, TooManyLightmapsAreRefusedAndTheirRenderersDrawWithTheDefaultPair)
{
    Produced<LightmapSettings> settings;
    settings->Reset();
    settings->AppendLightmaps(1, Lightmaps(65530));
    LogEntryRecorder log;
    // 65530 + 4 = 65534 is one over the limit. The append is refused as a whole: neither a part of
    // the four entries nor a range for scene 2 is added.
    settings->AppendLightmaps(2, Lightmaps(4));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "Can't append 4 lightmaps, since that would exceed the 65533 lightmaps limit. ");
    EXPECT_EQ(settings->GetLightmaps().size(), 65530u);
    EXPECT_EQ(settings->GetLightmapRanges().size(), 1u);
    // A renderer shifted past the table binds texture 0 and still counts as lightmapped.
    SetBound("kestrum_Lightmap", 77);
    // 65532 is what index 2 becomes when shifted by 65530, and it lies past the 65530 entries. The
    // high half is 0xFFFF, so no realtime lightmap takes part.
    settings->SetupLightmapsForDraw(0xFFFF0000u | 65532u, m_State);
    EXPECT_EQ(Bound("kestrum_Lightmap"), 0u);
    EXPECT_TRUE(m_State.keywords.IsEnabled(GetShaderKeywordIndex("LIGHTMAP_ON")));
    // Three more still fit (65533 in all).
    settings->AppendLightmaps(2, Lightmaps(3));
    // With 65533 entries the highest index is 65532, which keeps clear of the reserved values
    // 0xFFFE and 0xFFFF.
    EXPECT_EQ(settings->GetLightmaps().size(), 65533u);
}

TEST_F(LightmapBindingTest, TheNewActiveSceneTakesTheAccumulatedData)
{
    Produced<LightmapSettings> previous;
    previous->Reset();
    previous->AppendLightmaps(1, Lightmaps(2));
    previous->SetLightProbes(PPtr<Object>(1234));
    previous->GetSceneMapping().m_Systems.push_back(EnlightenSystemInformation());
    previous->GetSceneMapping().ResetSceneRanges(1);
    const DynamicLightmapTextureIDs dynamic[] = {{5, 6, 7}, {8, 9, 10}};
    previous->SetDynamicLightmapTextures(dynamic, 2);
    Produced<LightmapSettings> next;
    next->Reset();
    // The shares have to travel together with their ranges, or a later unload could not find what
    // to cut out of the new settings.
    next->TakeOverFrom(*previous);
    EXPECT_EQ(next->GetLightmaps().size(), 2u);
    EXPECT_EQ(next->GetLightmapTextureIDs().size(), 2u);
    EXPECT_EQ(next->GetLightmapRanges().size(), 1u);
    EXPECT_EQ(next->GetLightProbes().GetInstanceID(), 1234);
    EXPECT_EQ(next->GetSceneMapping().m_Systems.size(), 1u);
    EXPECT_EQ(next->GetSceneMapping().m_SceneRanges.size(), 1u);
    ASSERT_EQ(next->GetDynamicLightmapTextures().size(), 2u);
    // Checking the last field of the second entry shows that the whole array arrived, in order.
    EXPECT_EQ(next->GetDynamicLightmapTextures()[1].normal, 10u);
}

// The fields older versions of the lightmap settings stored.
struct StoredLightmapSettings
{
    int32_t version = 6;
    int32_t mode = 2;

    // The stored form carries the type name of the real settings, so its type tree describes a
    // LightmapSettings object.
    static const char* GetTypeString() { return "LightmapSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(mode, "m_LightmapsMode");
    }
};

TEST_F(LightmapBindingTest, OlderVersionsAreConverted)
{
    struct Case
    {
        int32_t version;
        int32_t expectedMode;
        bool expectedRealtime;
    };
    // Mode 2 is stored in each case. Versions 1 and 3 turn it into 1, versions 4 and 6 keep it,
    // and realtime lightmaps come out off for version 1 alone.
    const Case cases[] = {{1, 1, false}, {3, 1, true}, {4, 2, true}, {6, 2, true}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.version);
        StoredLightmapSettings stored;
        stored.version = test.version;
        const TypeTree tree = BuildTypeTree(stored, "LightmapSettings");
        Produced<LightmapSettings> settings;
        settings->Reset();
        // The data holds nothing but the mode, so both GI flags checked below come from Reset or
        // from the conversion and not from stored values.
        ReadConvertingSlot(*settings, tree, WriteStreamed(stored));
        EXPECT_EQ(settings->GetLightmapsMode(), test.expectedMode);
        EXPECT_EQ(settings->GetGISettings().m_EnableRealtimeLightmaps != 0, test.expectedRealtime);
        EXPECT_EQ(settings->GetGISettings().m_EnableBakedLightmaps, 1);
    }
}

// A stored mapping: one renderer of system 0, one system of that renderer in atlas 0, one atlas.
struct StoredMappingFields
{
    int32_t systemId = 0;
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 1;
    int32_t atlasIndex = 0;
    int32_t atlasFirstSystem = 0;
    int32_t terrainFirstSystem = 0;
};

// Builds a mapping with one element per array, writes it and reads it into a fresh object, so the
// checks made while loading see the given indices. With single-element arrays, 0 is the only index
// inside them.
EnlightenSceneMapping LoadMapping(const StoredMappingFields& fields)
{
    EnlightenSceneMapping source;
    EnlightenRendererInformation renderer;
    // Instance ID 55 is the key the test later uses to look the renderer up.
    renderer.renderer = PPtr<Object>(55);
    renderer.systemId = fields.systemId;
    source.m_Renderers.push_back(renderer);
    EnlightenSystemInformation system;
    system.rendererIndex = fields.rendererIndex;
    system.rendererSize = fields.rendererSize;
    system.atlasIndex = fields.atlasIndex;
    source.m_Systems.push_back(system);
    EnlightenSystemAtlasInformation atlas;
    atlas.firstSystemId = fields.atlasFirstSystem;
    source.m_SystemAtlases.push_back(atlas);
    source.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{fields.terrainFirstSystem, 1, 1});
    const Bytes bytes = WriteStreamed(source);
    EnlightenSceneMapping read;
    ReadStreamed<StreamedReader>(read, bytes);
    return read;
}

TEST_F(LightmapBindingTest, AStoredMappingWithIndicesOutsideItsArraysLoadsEmpty)
{
    struct Case
    {
        const char* name;
        StoredMappingFields fields;
        bool kept;
    };
    // Each of these copies breaks a single field and keeps the rest valid, so a rejection can be
    // put down to that field.
    StoredMappingFields badSystem, badRenderers, badSize, badAtlas, badAtlasSystem, badTerrain;
    badSystem.systemId = 1;
    badRenderers.rendererIndex = 1;
    // Starting at renderer 0, a count of 0xFFFFFFFF runs far past the one renderer stored.
    badSize.rendererSize = 0xFFFFFFFFu;
    badAtlas.atlasIndex = -1;
    badAtlasSystem.atlasFirstSystem = 3;
    badTerrain.terrainFirstSystem = -2;
    const Case cases[] = {
        {"valid", StoredMappingFields(), true},
        {"a renderer's system", badSystem, false},
        {"a system's first renderer", badRenderers, false},
        {"a renderer count that wraps", badSize, false},
        {"a system's atlas", badAtlas, false},
        {"an atlas's first system", badAtlasSystem, false},
        {"a terrain's first system", badTerrain, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        LogEntryRecorder log;
        const EnlightenSceneMapping mapping = LoadMapping(test.fields);
        // One bad index empties the whole mapping, including arrays that were valid in themselves.
        EXPECT_EQ(mapping.m_Systems.size(), test.kept ? 1u : 0u);
        EXPECT_EQ(mapping.m_Renderers.size(), test.kept ? 1u : 0u);
        EXPECT_EQ(mapping.m_TerrainChunks.size(), test.kept ? 1u : 0u);
        EXPECT_EQ(mapping.FindRendererInformation(55) != nullptr, test.kept);
        // A rejected mapping logs exactly one message and a valid one none.
        EXPECT_EQ(log.Count(), test.kept ? 0 : 1);
    }
}
}
