// The presentation part of the configuration: its defaults, its copy with the configuration and
// the keyed lookups built once from the running configuration.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ResourceLoadRecorder.h"

#include <gtest/gtest.h>

namespace presentation_config_tests
{
using Loads = kestrum::test::ResourceLoadRecorder;
using KestrumEngine::ScriptableObject;

// The lookups are static, like the cached configuration they are built from, so they are dropped
// around each test.
class PresentationConfigTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Loads::Install();
        Forget();
    }
    void TearDown() override
    {
        Forget();
        Loads::stored = nullptr;
        GameFixture::TearDown();
    }
    // The configuration and the three dictionaries have to be cleared together. With the
    // configuration alone gone, a lookup would still answer with entries from an earlier test's
    // copy.
    static void Forget()
    {
        GameConfig::instance = nullptr;
        PresentationConfig::themesByKey = nullptr;
        PresentationConfig::stagePresetsByKey = nullptr;
        PresentationConfig::secondaryPresetsByKey = nullptr;
    }
    // Makes an entry with nothing but its key set. T can be any of the entry classes, as they
    // share a field of that name.
    template<class T>
    static T* Entry(KestrumEngine::Object* key)
    {
        auto* entry = static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
        entry->key = key;
        return entry;
    }
    // The array is as long as the initializer list and is filled in order, so the unchecked writes
    // stay within it. An empty list gives an array without elements, not null.
    template<class T>
    static corvane::Array<T*>* List(std::initializer_list<T*> entries)
    {
        auto* list = corvane::Array<T*>::New(entries.size());
        size_t i = 0;
        for (T* entry : entries)
            list->UncheckedAt(i++) = entry;
        return list;
    }
    // Keys are told apart as objects, so two calls give two different keys.
    static KestrumEngine::Object* NewKey() { return ScriptableObject::CreateInstance<ScriptableObject>(); }

    // The loader hands out the whole configuration, so the presentation part is hung on one. That
    // part is returned for a test to fill its lists before the first get_Current makes the running
    // copy.
    PresentationConfig* StorePackaged()
    {
        auto* packaged = ScriptableObject::CreateInstance<GameConfig>();
        packaged->presentationConfig = ScriptableObject::CreateInstance<PresentationConfig>();
        Loads::stored = packaged;
        return packaged->presentationConfig;
    }
};

TEST_F(PresentationConfigTest, DefaultsAndTheRunningCopy)
{
    PresentationConfig* packaged = StorePackaged();
    EXPECT_EQ(packaged->count, 30);
    EXPECT_FLOAT_EQ(packaged->spacing, 0.024f);
    // Both rectangles have the same default: full width and height, moved by 0.375 in y.
    for (const KestrumEngine::Rect& rect : {packaged->cameraRectA, packaged->cameraRectB})
    {
        EXPECT_EQ(rect.x, 0.0f);
        EXPECT_EQ(rect.y, 0.375f);
        EXPECT_EQ(rect.width, 1.0f);
        EXPECT_EQ(rect.height, 1.0f);
    }
    PresentationConfig* running = PresentationConfig::get_Current();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, packaged) << "the configuration's copy has a copy of its presentation part";
}

TEST_F(PresentationConfigTest, EachListIsLookedUpByKeyInItsOwnDictionary)
{
    PresentationConfig* packaged = StorePackaged();
    // This key is used for a theme and a stage preset, the other one for a stage preset and a
    // secondary preset. A lookup in the wrong dictionary would therefore find an entry where null
    // is expected.
    KestrumEngine::Object* shared = NewKey();
    KestrumEngine::Object* other = NewKey();
    auto* theme = Entry<ZoneTheme>(shared);
    auto* preset = Entry<StagePreset>(shared);
    auto* secondPreset = Entry<StagePreset>(other);
    auto* secondary = Entry<SecondaryPreset>(other);
    packaged->themes = List<ZoneTheme>({theme});
    // The entry without a key comes first, which also shows that the entries after it are still
    // taken up.
    packaged->stagePresets = List<StagePreset>({Entry<StagePreset>(nullptr), preset, secondPreset});
    packaged->secondaryPresets = List<SecondaryPreset>({secondary});

    // The running copy is made by this call, so the lists have to be filled before it.
    PresentationConfig* running = PresentationConfig::get_Current();
    ASSERT_NE(running, nullptr);
    ZoneTheme* foundTheme = PresentationConfig::FindTheme(shared);
    ASSERT_NE(foundTheme, nullptr);
    // The key is compared and not the entry, because the lookup works on the running copy and not
    // on the packaged part.
    EXPECT_EQ(foundTheme->key, shared);
    EXPECT_EQ(PresentationConfig::FindTheme(other), nullptr) << "the theme list does not hold it";
    ASSERT_NE(PresentationConfig::FindStagePreset(other), nullptr);
    EXPECT_EQ(PresentationConfig::FindStagePreset(other)->key, other);
    EXPECT_EQ(PresentationConfig::FindStagePreset(shared)->key, shared);
    EXPECT_EQ(PresentationConfig::FindSecondary(shared), nullptr);
    EXPECT_EQ(PresentationConfig::FindSecondary(other)->key, other);
    EXPECT_EQ(PresentationConfig::FindStagePreset(nullptr), nullptr) << "an entry without a key is never found";
    EXPECT_EQ(PresentationConfig::FindTheme(NewKey()), nullptr);

    // The earlier lookups have already built the dictionary, so emptying the list has no effect on
    // it. A change to a list after the first lookup goes unseen for as long as the dictionary
    // exists.
    running->stagePresets = List<StagePreset>({});
    EXPECT_NE(PresentationConfig::FindStagePreset(other), nullptr) << "built once, on first use";
}

TEST_F(PresentationConfigTest, AKeyListedTwiceKeepsItsFirstEntryAndIsLogged)
{
    PresentationConfig* packaged = StorePackaged();
    KestrumEngine::Object* key = NewKey();
    packaged->stagePresets = List<StagePreset>({Entry<StagePreset>(key), Entry<StagePreset>(key)});
    PresentationConfig* running = PresentationConfig::get_Current();
    ASSERT_NE(running, nullptr);
    // The expected entry is taken from the running copy's own array, where slot 0 is the first of
    // the two.
    EXPECT_EQ(PresentationConfig::FindStagePreset(key), running->stagePresets->UncheckedAt(0));
    // The second entry is dropped with one error; a duplicate key neither raises nor replaces the
    // first entry.
    EXPECT_EQ(ErrorsContaining(PresentationConfig::kDuplicateKeyError), 1);
}

TEST_F(PresentationConfigTest, WithoutAConfigurationNothingIsFound)
{
    // No configuration was stored for the loader, so there are no lists to build from. The lookups
    // answer null instead of raising.
    EXPECT_EQ(PresentationConfig::FindTheme(NewKey()), nullptr);
    EXPECT_EQ(PresentationConfig::FindStagePreset(NewKey()), nullptr);
    EXPECT_EQ(PresentationConfig::FindSecondary(NewKey()), nullptr);
}
}
