#include "Game/Model/Scenes/Rewards/Catalogue.h"
#include "Game/Model/Scenes/Rewards/CatalogueItemTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class CatalogueTest : public kestrum::test::GameDataTest
{
protected:
    void TearDown() override
    {
        Catalogue::s_EntriesByName = nullptr;
        GameDataTest::TearDown();
    }
};

TEST_F(CatalogueTest, EntriesAreFoundByIdNameAndALaterEntryOfATakenNameIsLeftOut)
{
    // Ids that their enumerations do not name read as their number, so catalogue item 9 and bonus
    // item 9 share the id name "9": the catalogue item, which comes first, keeps it.
    auto* items = New<CatalogueItemTable>();
    items->rows = NewRows<CatalogueItemRow>(2);
    (*items->rows)[0]->id = CatalogueItemId::GemPile;
    (*items->rows)[1]->id = static_cast<CatalogueItemId>(9);
    auto* bonusItems = New<BonusItemTable>();
    bonusItems->rows = NewRows<BonusItemRow>(2);
    (*bonusItems->rows)[0]->id = static_cast<BonusItemId>(9);
    (*bonusItems->rows)[1]->id = BonusItemId::LuckyCharm;
    Catalogue::Build(items, bonusItems);

    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"The catalogue has two entries named 9."}));
    CatalogueEntry* gems = Catalogue::FindById(Text("GemPile"));
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->row, (*items->rows)[0]);
    EXPECT_EQ(gems->id, 0);
    CatalogueEntry* nine = Catalogue::FindById(Text("9"));
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->row, (*items->rows)[1]);
    CatalogueEntry* charm = Catalogue::FindById(Text("LuckyCharm"));
    ASSERT_NE(charm, nullptr);
    EXPECT_EQ(charm->row, (*bonusItems->rows)[1]);
    EXPECT_EQ(charm->id, 3);
    for (const char* id : {"", "gempile", "Nothing"})
        EXPECT_EQ(Catalogue::FindById(Text(id)), nullptr) << id;
    EXPECT_EQ(Catalogue::FindById(nullptr), nullptr);
}
}
