/*
 * Checks the atlas lookups by GUID, name and index, the upgrade of older atlas versions, and the
 * list that pairs names with atlases. The lookup and upgrade tests change the public fields of the
 * fixture's m_Atlas directly and then ask it. Names and GUIDs are parallel lists joined by
 * position, so a match in one list answers nothing when the other is too short. The upgrade takes
 * its values from PlayerPrefs, which live outside the atlas and have to be cleared between tests.
 */
#include "BoneAnimation2D/NamedAtlasList.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Support/BoneCharacterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace texture_atlas_tests
{
corvane::String* AtlasText(const char* text)
{
    return corvane::String::New(text);
}

// The upgrade's preferences are removed after each test.
class TextureAtlasTest : public kestrum::test::BoneCharacterTest
{
protected:
    void TearDown() override
    {
        // A size of 2048 left behind here could be taken by a later first upgrade that expects
        // 1024.
        for (const char* key :
             {TextureAtlas::kBuildSizeKey, TextureAtlas::kBuildPaddingKey, TextureAtlas::kBuildFlagKey})
            KestrumEngine::PlayerPrefs::DeleteKey(AtlasText(key));
        BoneCharacterTest::TearDown();
    }
};

// The lists of a badly made atlas may be shorter than each other: what one lacks answers the
// empty text or (0, 0).
TEST_F(TextureAtlasTest, LookupsAnswerEmptyForWhatTheAtlasLacks)
{
    // The names drop to three. The GUID at position 2 is taken out and put back as "tex-arm", so
    // that list still has four entries and "tex-arm-up" stays at 3.
    m_Atlas->textureNames->RemoveAt(3);
    m_Atlas->textureGuids->RemoveAt(2);
    m_Atlas->textureGuids->Insert(2, AtlasText("tex-arm"));
    EXPECT_EQ(m_Atlas->IndexOfGuid(AtlasText("tex-arm-up")), 3);
    EXPECT_EQ(m_Atlas->IndexOfGuid(AtlasText("tex-tail")), -1);
    EXPECT_EQ(m_Atlas->GetTextureName(AtlasText("tex-head"))->ToUtf8(), "head");
    EXPECT_EQ(m_Atlas->GetTextureName(AtlasText("tex-arm-up"))->ToUtf8(), "") << "position 3 of three names";
    EXPECT_EQ(m_Atlas->GetTextureName(AtlasText("tex-tail"))->ToUtf8(), "");
    EXPECT_EQ(m_Atlas->GetGuidOfName(AtlasText("arm"))->ToUtf8(), "tex-arm");
    EXPECT_EQ(m_Atlas->GetGuidOfName(AtlasText("armUp"))->ToUtf8(), "");
    // The higher position goes first, so that 2 still means the same entry afterwards. "arm" is
    // found as name 2, but only GUIDs 0 and 1 remain.
    m_Atlas->textureGuids->RemoveAt(3);
    m_Atlas->textureGuids->RemoveAt(2);
    EXPECT_EQ(m_Atlas->GetGuidOfName(AtlasText("arm"))->ToUtf8(), "") << "position 2 of two GUIDs";

    // -1 is also what IndexOfGuid answers for an unknown GUID, so a failed lookup can be passed on
    // as an index and gives (0, 0).
    for (const int32_t index : {-1, 4, 99})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(m_Atlas->GetTextureSize(index), KestrumEngine::Vector2(0.0f, 0.0f));
        EXPECT_EQ(m_Atlas->GetDefaultPivot(index), KestrumEngine::Vector2(0.0f, 0.0f));
    }
    EXPECT_EQ(m_Atlas->GetTextureSize(0), KestrumEngine::Vector2(100.0f, 50.0f));
    EXPECT_EQ(m_Atlas->GetDefaultPivotOfGuid(AtlasText("tex-head")), KestrumEngine::Vector2(0.0f, -0.5f));

    // Missing lists count as lists without a match: -1 or the empty text.
    m_Atlas->textureGuids = nullptr;
    m_Atlas->textureNames = nullptr;
    EXPECT_EQ(m_Atlas->IndexOfGuid(AtlasText("tex-head")), -1);
    EXPECT_EQ(m_Atlas->GetTextureName(AtlasText("tex-head"))->ToUtf8(), "");
    EXPECT_EQ(m_Atlas->GetGuidOfName(AtlasText("head"))->ToUtf8(), "");
}

// The second upgrade reads no preference: values stored after the first one are not taken.
TEST_F(TextureAtlasTest, AnOldAtlasUpgradesOnceFromThePreferences)
{
    // The fields start with values that differ from the expected ones, so the upgrade has to write
    // all of them. This test has stored no preference yet, so 1024, 1 and false are the defaults.
    m_Atlas->atlasVersion = 0;
    m_Atlas->buildSize = 0;
    m_Atlas->buildPadding = 0;
    m_Atlas->buildFlag = true;
    EXPECT_TRUE(m_Atlas->Upgrade());
    EXPECT_EQ(m_Atlas->atlasVersion, 4);
    EXPECT_EQ(m_Atlas->buildSize, 1024);
    EXPECT_EQ(m_Atlas->buildPadding, 1);
    EXPECT_FALSE(m_Atlas->buildFlag);

    // The atlas is at version 4 by now, so this size is ignored here, but it stays stored and is
    // what the loop below takes over.
    KestrumEngine::PlayerPrefs::SetInt(AtlasText(TextureAtlas::kBuildSizeKey), 2048);
    EXPECT_FALSE(m_Atlas->Upgrade());
    EXPECT_EQ(m_Atlas->buildSize, 1024);

    for (const int32_t version : {2, 3})
    {
        SCOPED_TRACE(version);
        KestrumEngine::PlayerPrefs::SetInt(AtlasText(TextureAtlas::kBuildFlagKey), 1);
        KestrumEngine::PlayerPrefs::SetInt(AtlasText(TextureAtlas::kBuildPaddingKey), 4);
        // Setting the version back makes the upgrade run again; from 2 as from 3 it reads all
        // three preferences and returns true.
        m_Atlas->atlasVersion = version;
        EXPECT_TRUE(m_Atlas->Upgrade());
        EXPECT_EQ(m_Atlas->buildSize, 2048);
        EXPECT_EQ(m_Atlas->buildPadding, 4);
        EXPECT_TRUE(m_Atlas->buildFlag);
    }
    // A version above 4 is kept and not brought down to 4.
    m_Atlas->atlasVersion = 9;
    EXPECT_FALSE(m_Atlas->Upgrade());
    EXPECT_EQ(m_Atlas->atlasVersion, 9);
}

TEST_F(TextureAtlasTest, NamedAtlasesTurnIntoAMapKeepingTheFirstOfARepeatedName)
{
    TextureAtlas* other = KestrumEngine::ScriptableObject::CreateInstance<TextureAtlas>();
    NamedAtlasList* list = NamedAtlasList::New();
    list->Add(AtlasText("hero"), m_Atlas);
    list->Add(AtlasText("foe"), other);
    // The list itself accepts the repeated name and holds three entries. Only ToDictionary drops
    // the later one: two keys remain, "hero" keeps m_Atlas, and one error is logged.
    list->Add(AtlasText("hero"), other);
    EXPECT_TRUE(list->ContainsName(AtlasText("foe")));
    EXPECT_FALSE(list->ContainsName(AtlasText("Foe")));
    auto* atlases = list->GetAtlases();
    ASSERT_EQ(atlases->get_Length(), 3);
    EXPECT_EQ((*atlases)[1], other);

    NamedAtlasList::AtlasMap* map = list->ToDictionary();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->get_Count(), 2);
    EXPECT_EQ(map->get_Item(AtlasText("hero")), m_Atlas);
    EXPECT_EQ(ErrorsContaining("the name 'hero' is given twice"), 1);

    list->Clear();
    EXPECT_EQ(list->GetAtlases()->get_Length(), 0);
    // Without a names list there is no map at all, so callers of ToDictionary have to expect null;
    // a name lookup just answers false.
    list->names = nullptr;
    EXPECT_EQ(list->ToDictionary(), nullptr);
    EXPECT_FALSE(list->ContainsName(AtlasText("hero")));
    // The second atlas was created by this test, so it is destroyed here.
    KestrumEngine::Object::DestroyImmediate(other);
}
}
