/*
 * Checks what happens to a single roster entry when it is stored or changed: the static roster
 * handlers bind a hero state to its definition by id and repair its numbers, and give a line-up
 * entry its kind. The handlers look definitions up in the static catalogue, so the fixture
 * installs one and clears the index built from it. No player progress is created here; the tests
 * pass entries straight to the handlers.
 */
#include "Game/Model/Creatures/Heroes/ActiveHeroEntry.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using KestrumEngine::ScriptableObject;

// A catalogue of one hero, "Aldric", over tiers of 50 levels (maximum level 100).
class HeroRosterEntryTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_Hero = kestrum::test::NewHeroDefinition("Aldric");
        m_Catalog = ScriptableObject::CreateInstance<HeroCatalog>();
        m_Catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
        (*m_Catalog->definitions)[0] = m_Hero;
        HeroCatalog::instance = m_Catalog;
        // The index outlives a catalogue because it is static; clearing it keeps lookups from
        // finding definitions of an earlier one.
        HeroCatalog::definitionIndex = nullptr;
    }
    void TearDown() override
    {
        // Clears the static catalogue again so that it does not reach the next test.
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    HeroDefinition* m_Hero = nullptr;
    HeroCatalog* m_Catalog = nullptr;
};

TEST_F(HeroRosterEntryTest, AStoredHeroIsBoundToItsDefinitionAndRepaired)
{
    ASSERT_EQ(HeroProgression::get_MaxLevel(), 100);
    const struct
    {
        int32_t level, resetCount, highestLevel;
        // The level is held within 0 to 100, resets to at least 0, and the highest level to at
        // least the repaired level: a stored 500 gives 100 for both, and level 20 with highest 5
        // gives highest 20.
        int32_t repairedLevel, repairedResets, repairedHighest;
    } cases[] = {
        {12, 1, 40, 12, 1, 40}, {-3, 0, 0, 0, 0, 0},        {500, 0, 0, 100, 0, 100},
        {20, -2, 5, 20, 0, 20}, {100, 0, 100, 100, 0, 100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", resets " << c.resetCount << ", highest "
                                        << c.highestLevel);
        HeroState* stored = HeroState::New();
        stored->level = c.level;
        stored->resetCount = c.resetCount;
        stored->highestLevel = c.highestLevel;
        HeroRoster::OnHeroEntryChanged(corvane::String::New("Aldric"), stored);
        EXPECT_EQ(stored->get_Definition(), m_Hero);
        EXPECT_EQ(stored->get_Level(), c.repairedLevel);
        EXPECT_EQ(stored->get_ResetCount(), c.repairedResets);
        EXPECT_EQ(stored->get_HighestLevel(), c.repairedHighest);
        // The stats must follow the repaired level, not the stored one.
        EXPECT_EQ(stored->GetStats()->get_Level(), c.repairedLevel);
    }
}

TEST_F(HeroRosterEntryTest, AnUnknownIdLeavesTheHeroUnboundAndAnEmptyIdIsIgnored)
{
    HeroState* unknown = HeroState::New(7);
    HeroRoster::OnHeroEntryChanged(corvane::String::New("Tobin"), unknown);
    EXPECT_EQ(unknown->get_Definition(), nullptr);
    // Without a definition there are no stats, so callers have to expect null here.
    EXPECT_EQ(unknown->GetStats(), nullptr);
    HeroState* untouched = HeroState::New(-4);
    HeroRoster::OnHeroEntryChanged(corvane::String::Empty(), untouched);
    HeroRoster::OnHeroEntryChanged(nullptr, untouched);
    // The level stays at -4, which shows that an entry without an id is not even repaired.
    EXPECT_EQ(untouched->get_Level(), -4);
    // Nothing to compare: the call only has to return when the entry is null.
    HeroRoster::OnHeroEntryChanged(corvane::String::New("Aldric"), nullptr);
}

TEST_F(HeroRosterEntryTest, RebindingToAnotherIdLogsAnErrorAndBindsAnyway)
{
    HeroState* hero = HeroState::New(m_Hero, 3);
    HeroDefinition* copy = kestrum::test::NewHeroDefinition("Aldric");
    hero->set_Definition(copy);
    // Ids are compared, not objects, so a second definition named "Aldric" replaces the first
    // without a log entry.
    EXPECT_EQ(EntriesContaining(HeroState::kRebindError), 0) << "the same id is no error";
    HeroDefinition* other = kestrum::test::NewHeroDefinition("Brenna");
    hero->set_Definition(other);
    // The error does not stop the change; the new definition is in place afterwards.
    EXPECT_EQ(hero->get_Definition(), other);
    EXPECT_EQ(
        EntriesContaining(std::string(HeroState::kRebindError) + "Aldric" + HeroState::kRebindErrorSecond + "Brenna"),
        1);
}

TEST_F(HeroRosterEntryTest, ALineUpEntryTakesItsKindFromTheKey)
{
    ActiveHeroEntry* entry = ActiveHeroEntry::New();
    EXPECT_TRUE(corvane::String::IsNullOrEmpty(entry->activeHeroId));
    HeroRoster::OnActiveEntryChanged(HeroKind::Fourth, entry);
    EXPECT_EQ(entry->get_Kind(), HeroKind::Fourth);
    // A null entry must be accepted as well.
    HeroRoster::OnActiveEntryChanged(HeroKind::Second, nullptr);
}
}
