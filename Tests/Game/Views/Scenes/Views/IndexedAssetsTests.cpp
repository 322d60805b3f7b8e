/*
 * Most tests here fill an asset object by hand with small textures, ask it by index, name or kind
 * and compare the pointer that comes back, or null for a miss. Misses of the indexed sets are also
 * counted through the log. The coin label tests need more: their fixture installs game data, a
 * running progress and a table with a single coin type, and takes them down in the reverse order.
 * They then compare the label's text with what that coin type formats.
 */
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Views/Scenes/Views/CoinGainLabel.h"
#include "Game/Views/Scenes/Views/IndexedAssets.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The asset sets looked up by an enumeration, the keyed object set, the effect prefabs by kind,
// the effect description label and the coin gain label that adds up what it shows.

namespace indexed_assets_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

class IndexedAssetsTest : public kestrum::test::GameFixture
{
protected:
    // An array of distinct live assets, one per element.
    static corvane::Array<KestrumEngine::Object*>* Assets(int32_t count)
    {
        auto* entries = corvane::Array<KestrumEngine::Object*>::New(count);
        for (int32_t i = 0; i < count; ++i)
            entries->UncheckedAt(i) = KestrumEngine::Texture2D::New(1 + i, 1);
        return entries;
    }
    // A running total for the whole test, so a check of a single lookup has to compare the count
    // before and after it.
    int Warnings() { return EntriesContaining(IndexedAssetLookup::kMissingBefore); }
};

TEST_F(IndexedAssetsTest, FeatureAssetsAnswerByNameAndIndexAndWarnOnceForEachMiss)
{
    auto* assets = KestrumEngine::ScriptableObject::CreateInstance<FeatureAssets>();
    assets->entries = Assets(5);
    // The rows cover both ends of the five entries: 0 and 4 are found, -1 and 5 just miss. The
    // name friends misses although Friends is found, so the case of the letters counts. No missing
    // row repeats an index or a name of an earlier one.
    struct Case
    {
        const char* name;
        int32_t index;
        int32_t expected;
    };
    // Each looked up by name (when given) and by index; -1 expects none and one warning.
    const Case cases[] = {{"WorldMap", 0, 0}, {"TimedEvents", 4, 4}, {"Friends", 3, 3},         {nullptr, -1, -1},
                          {nullptr, 5, -1},   {"friends", -2, -1},   {"NoSuchFeature", 99, -1}, {"", 100, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        const int before = Warnings();
        KestrumEngine::Object* byIndex = assets->Get(c.index);
        EXPECT_EQ(byIndex, c.expected >= 0 ? assets->entries->UncheckedAt(c.expected) : nullptr);
        EXPECT_EQ(Warnings() - before, c.expected >= 0 ? 0 : 1);
        // Rows without a name test the index only.
        if (c.name == nullptr)
            continue;
        // Counted afresh, because the lookup by index has just logged a warning of its own in the
        // missing rows.
        const int beforeName = Warnings();
        KestrumEngine::Object* byName = assets->Get(Str(c.name));
        EXPECT_EQ(byName, c.expected >= 0 ? assets->entries->UncheckedAt(c.expected) : nullptr);
        EXPECT_EQ(Warnings() - beforeName, c.expected >= 0 ? 0 : 1);
    }
}

TEST_F(IndexedAssetsTest, AnAssetWithTooFewEntriesAnswersNoneForTheMissingMembers)
{
    auto* assets = KestrumEngine::ScriptableObject::CreateInstance<EnumIndexedAssets>();
    // Two entries, fewer than the enumeration has members: Woods still finds index 1, while Hills
    // is a known name without an entry.
    assets->entries = Assets(2);
    EXPECT_EQ(assets->Get(Str("Woods")), assets->entries->UncheckedAt(1));
    EXPECT_EQ(assets->Get(Str("Hills")), nullptr);
    EXPECT_EQ(assets->Get(2), nullptr);
    // One warning each for Hills and for index 2. It is checked before the empty set below adds
    // its own misses.
    EXPECT_EQ(Warnings(), 2);
    // Its entries are never assigned, so this covers a missing array and not just a short one.
    auto* empty = KestrumEngine::ScriptableObject::CreateInstance<EnumIndexedAssets>();
    EXPECT_EQ(empty->Get(0), nullptr);
    EXPECT_EQ(empty->Get(Str("Meadows")), nullptr);
}

TEST_F(IndexedAssetsTest, EffectPrefabsExistOnlyForKindsThreeAndFive)
{
    auto* set = KestrumEngine::ScriptableObject::CreateInstance<EffectPrefabSet>();
    set->prefabForKind3 = KestrumEngine::Texture2D::New(3, 1);
    set->prefabForKind5 = KestrumEngine::Texture2D::New(5, 1);
    // Set to an asset of its own, so a GetForKind that handed it out for some other kind would be
    // noticed.
    set->extraPrefab = KestrumEngine::Texture2D::New(7, 1);
    // Goes one below zero and one past the highest kind that has a prefab, so kinds outside the
    // range are shown to give null as well.
    for (int32_t kind = -1; kind <= 6; ++kind)
    {
        SCOPED_TRACE(kind);
        KestrumEngine::Object* expected = kind == 3 ? set->prefabForKind3 : (kind == 5 ? set->prefabForKind5 : nullptr);
        EXPECT_EQ(set->GetForKind(kind), expected);
    }
    EXPECT_EQ(set->get_ExtraPrefab(), set->extraPrefab);
}

TEST_F(IndexedAssetsTest, TheKeyedSetAnswersItsFourKeysOnlyOnceAwake)
{
    GameObject* host = GameObject::New(Str("Keyed"));
    // An inactive host holds back the component's Awake until SetActive(true), which makes the
    // time before it testable.
    host->SetActive(false);
    auto* set = host->AddComponent<KeyedObjectSet>();
    set->forKey0 = KestrumEngine::Texture2D::New(1, 1);
    set->forKey3 = KestrumEngine::Texture2D::New(4, 1);
    EXPECT_EQ(set->Get(ObjectSetKey::First), nullptr) << "not awake yet";
    host->SetActive(true);
    EXPECT_EQ(set->Get(ObjectSetKey::First), set->forKey0);
    // Second was given no object, so a valid key may also answer null.
    EXPECT_EQ(set->Get(ObjectSetKey::Second), nullptr);
    EXPECT_EQ(set->Get(ObjectSetKey::Fourth), set->forKey3);
    // The keys run from 0 to 3, so 4 and -1 are the nearest values outside; they must give null
    // and not read past the set.
    EXPECT_EQ(set->Get(static_cast<ObjectSetKey>(4)), nullptr);
    EXPECT_EQ(set->Get(static_cast<ObjectSetKey>(-1)), nullptr);
}

TEST_F(IndexedAssetsTest, TheEffectDescriptionIsEmptyWithoutAnEffect)
{
    auto* label = GameObject::New(Str("Description"))->AddComponent<EffectDescriptionLabel>();
    label->label = GameObject::New(Str("Text"))->AddComponent<::Text>();
    // Some text has to be there beforehand, or an empty label would not show that Show cleared it.
    label->label->set_text(Str("stale"));
    label->Show(nullptr, nullptr);
    EXPECT_EQ(label->label->get_text()->ToUtf8(), "");
}

class CoinGainLabelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The game data comes before the progress that is built and run on it. The teardown goes
        // the other way: it stops the running game first and then releases the data.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(10);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Kept so that the teardown can put the same configuration back, whatever a test did to
        // the static.
        m_PreviousConfig = GameConfig::instance;
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<CoinTypeTable>();
        // The table holds one coin type, so the label can only format with m_Coin and Format below
        // gives the text to expect.
        table->types = corvane::Array<CoinType*>::New(1);
        m_Coin = static_cast<CoinType*>(corvane::NewObject(corvane::ClassOf<CoinType>()));
        table->types->UncheckedAt(0) = m_Coin;
        CoinTypes::table = table;
        m_Label = GameObject::New(Str("Gain"))->AddComponent<CoinGainLabel>();
        m_Label->label = GameObject::New(Str("Amount"))->AddComponent<::Text>();
    }
    void TearDown() override
    {
        // The table is static and would otherwise still be in use in the tests that follow.
        CoinTypes::table = nullptr;
        GameConfig::instance = m_PreviousConfig;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    std::string Shown() { return m_Label->label->get_text()->ToUtf8(); }
    // Formats through the same coin type as the label, so most checks do not depend on how numbers
    // are written.
    std::string Format(double amount) { return m_Coin->Format(true, amount)->ToUtf8(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameConfig* m_PreviousConfig = nullptr;
    CoinType* m_Coin = nullptr;
    CoinGainLabel* m_Label = nullptr;
};

TEST_F(CoinGainLabelTest, AmountsAddUpUntilTheLabelIsReset)
{
    m_Label->Show(5.0);
    EXPECT_EQ(Shown(), Format(5.0));
    // The label still holds 5, so 7 more must show 12. The literal 12 checked after it makes sure
    // that the shared formatter does not hide a mistake on both sides.
    m_Label->Show(7.0);
    EXPECT_EQ(Shown(), Format(12.0));
    EXPECT_EQ(Shown(), "12");
    // Starts the sum again: the next 3 shows as 3 and not as 15.
    m_Label->Reset();
    m_Label->Show(3.0);
    EXPECT_EQ(Shown(), Format(3.0));
    EXPECT_DOUBLE_EQ(m_Label->get_Amount(), 3.0);
}

TEST_F(CoinGainLabelTest, WithoutCoinTypesOnlyTheAmountChanges)
{
    // Replaces the fixture's table with one that has no types, so the label finds nothing to
    // format with.
    CoinTypes::table = KestrumEngine::ScriptableObject::CreateInstance<CoinTypeTable>();
    // A known text, so the check below can tell an untouched label from one that was emptied.
    m_Label->label->set_text(Str("before"));
    m_Label->Show(5.0);
    // Leaves the amount at 7, not 12: the earlier 5 is replaced because it never reached the
    // label.
    m_Label->Show(7.0);
    EXPECT_EQ(Shown(), "before");
    // Nothing was shown, so nothing was added up.
    EXPECT_DOUBLE_EQ(m_Label->get_Amount(), 7.0);
}
}
