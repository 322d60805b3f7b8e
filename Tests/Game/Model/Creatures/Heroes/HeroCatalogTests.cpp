/*
 * Exercises HeroCatalog: its palette, its lookups by kind and by id, and how the shared instance
 * is found. A definition made here carries only an id, and its kind is set on the hero table row
 * of that id, so kind lookups depend on both. The catalogue instance and the id index are statics,
 * which the fixture sets up afresh and clears again. The id index is built by the first lookup and
 * then kept, so the definitions must be in place before that.
 */
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hero_catalog_tests
{
using KestrumEngine::Object;
using KestrumEngine::ScriptableObject;

// Four heroes of the table (kinds 2, 0, 2, 4), each with a live definition.
class HeroCatalogTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 4);
        const char* ids[] = {"Aldric", "Brenna", "Corwin", "Dalia"};
        const int32_t kinds[] = {2, 0, 2, 4};
        for (size_t i = 0; i < 4; ++i)
        {
            (*m_Installed->heroTable->rows)[i]->kind = kinds[i];
            m_Definitions.push_back(NewDefinition(ids[i]));
        }
        // The new catalogue is left without definitions; the test of the empty catalogue relies on
        // that, and the others fill it with SetDefinitions.
        m_Catalog = ScriptableObject::CreateInstance<HeroCatalog>();
        HeroCatalog::instance = m_Catalog;
        // An index kept from another test would answer with definitions of that test's catalogue.
        HeroCatalog::definitionIndex = nullptr;
    }
    void TearDown() override
    {
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        // Only the last test sets a configuration, but it is static and would otherwise reach the
        // tests that follow.
        GameConfig::instance = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }
    static HeroDefinition* NewDefinition(const char* id)
    {
        auto* definition = ScriptableObject::CreateInstance<HeroDefinition>();
        definition->id = corvane::String::New(id);
        return definition;
    }
    // Replaces the whole array but leaves the id index alone, so call it before the first FindById
    // of a test.
    void SetDefinitions(std::vector<HeroDefinition*> definitions)
    {
        m_Catalog->definitions = corvane::Array<HeroDefinition*>::New(static_cast<int64_t>(definitions.size()));
        std::copy(definitions.begin(), definitions.end(), m_Catalog->definitions->begin());
    }
    // Copies the list into a vector so that content and order can be compared in one step.
    static std::vector<HeroDefinition*> Listed(HeroCatalog::DefinitionList* list)
    {
        std::vector<HeroDefinition*> found;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            found.push_back(list->get_Item(i));
        return found;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    // Rooted, so the collector keeps the definitions that a test does not put into the catalogue.
    corvane::RootedVector<HeroDefinition*> m_Definitions;
    HeroCatalog* m_Catalog = nullptr;
};

TEST_F(HeroCatalogTest, ThePaletteHasFiveColoursAndEveryOtherIndexIsWhite)
{
    // Red and white differ in green but not in red or alpha, so the green channel tells whether
    // index 4 was really used.
    m_Catalog->colour4 = KestrumEngine::Color::get_red();
    const struct
    {
        int32_t index;
        float green;
    } cases[] = {{0, 1.0f}, {3, 1.0f}, {4, 0.0f}, {5, 1.0f}, {-1, 1.0f}, {100, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        const KestrumEngine::Color colour = m_Catalog->GetColor(c.index);
        EXPECT_EQ(colour.r, 1.0f);
        EXPECT_EQ(colour.g, c.green);
        EXPECT_EQ(colour.a, 1.0f);
    }
}

TEST_F(HeroCatalogTest, KindLookupsKeepCatalogueOrderAndSkipDestroyedDefinitions)
{
    // In this order the kinds are 4, 2, none, 0, 2: kind 2 is found first at Corwin and then at
    // Aldric, the reverse of the table order.
    SetDefinitions({m_Definitions[3], m_Definitions[2], nullptr, m_Definitions[1], m_Definitions[0]});
    EXPECT_EQ(m_Catalog->FindByKind(HeroKind::Third), m_Definitions[2]) << "the earliest of kind 2";
    EXPECT_EQ(m_Catalog->FindByKind(HeroKind::Second), nullptr);
    EXPECT_EQ(Listed(HeroCatalog::GetDefinitionsOfKind(HeroKind::Third)),
              (std::vector<HeroDefinition*>{m_Definitions[2], m_Definitions[0]}));
    // The array still holds the reference; the lookups must skip it by noticing that the object is
    // destroyed. Nothing is reset in between, so the kind lists are not kept from the earlier
    // call.
    Object::DestroyImmediate(m_Definitions[2]);
    EXPECT_EQ(m_Catalog->FindByKind(HeroKind::Third), m_Definitions[0]);
    EXPECT_EQ(Listed(HeroCatalog::GetDefinitionsOfKind(HeroKind::Third)),
              (std::vector<HeroDefinition*>{m_Definitions[0]}));
}

TEST_F(HeroCatalogTest, TheIdIndexLogsEachMissingOrRepeatedElementAndKeepsTheFirst)
{
    HeroDefinition* second = NewDefinition("Brenna");
    HeroDefinition* destroyed = NewDefinition("Dalia");
    Object::DestroyImmediate(destroyed);
    // Six elements, two good ones: the null and the destroyed definition count as missing, and the
    // second "Brenna" and the repeated first one count as duplicates.
    SetDefinitions({m_Definitions[0], m_Definitions[1], nullptr, second, destroyed, m_Definitions[1]});
    EXPECT_EQ(HeroCatalog::FindById(corvane::String::New("Brenna")), m_Definitions[1]);
    EXPECT_EQ(ErrorsContaining(HeroCatalog::kMissingDefinitionError), 2);
    std::string duplicate = HeroCatalog::kDuplicateIdError;
    duplicate += "Brenna";
    EXPECT_EQ(ErrorsContaining(duplicate), 2);
    EXPECT_EQ(HeroCatalog::FindById(corvane::String::New("Aldric")), m_Definitions[0]);
    // The only "Dalia" listed is the destroyed one; the live definition of that id was not put
    // into the catalogue.
    EXPECT_EQ(HeroCatalog::FindById(corvane::String::New("Dalia")), nullptr);
    EXPECT_EQ(HeroCatalog::FindById(nullptr), nullptr);
    EXPECT_EQ(ErrorsContaining(HeroCatalog::kMissingDefinitionError), 2) << "built once";
}

TEST_F(HeroCatalogTest, AnEmptyCatalogueFindsNothingAndBuildsItsEmptyIndexOnce)
{
    EXPECT_EQ(HeroCatalog::FindById(corvane::String::New("Aldric")), nullptr);
    // Holding the pointer shows below that an empty index counts as built and is not made again by
    // the next lookup.
    HeroCatalog::DefinitionIndex* index = HeroCatalog::definitionIndex;
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->get_Count(), 0);
    EXPECT_EQ(HeroCatalog::FindById(corvane::String::New("Aldric")), nullptr);
    EXPECT_EQ(HeroCatalog::definitionIndex, index);
    EXPECT_TRUE(HeroCatalog::GetDefinitionsOfKind(HeroKind::First)->get_Count() == 0);
}

TEST_F(HeroCatalogTest, TheConfigurationsCatalogueIsTakenAgainOnlyOnceTheCachedOneIsDestroyed)
{
    auto* config = ScriptableObject::CreateInstance<GameConfig>();
    config->heroCatalog = ScriptableObject::CreateInstance<HeroCatalog>();
    GameConfig::instance = config;
    // The fixture's own catalogue has to go, or the getter would return it and never turn to the
    // configuration.
    HeroCatalog::instance = nullptr;
    HeroCatalog* first = HeroCatalog::get_Instance();
    EXPECT_EQ(first, config->heroCatalog);
    config->heroCatalog = ScriptableObject::CreateInstance<HeroCatalog>();
    EXPECT_EQ(HeroCatalog::get_Instance(), first) << "the cached one is still alive";
    // Destroying the cached catalogue leaves a non-null static behind, so the getter has to test
    // for a live object and not just for null.
    Object::DestroyImmediate(first);
    EXPECT_EQ(HeroCatalog::get_Instance(), config->heroCatalog);
}
}
