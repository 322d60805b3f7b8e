#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CurrencyDefinitionTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        Forget();
        m_Data = LiveGameData();
        m_Data->currencyTable = New<CurrencyTable>();
        m_Data->itemTable = New<ItemTable>();
        GameData::instance = m_Data;
    }
    void TearDown() override
    {
        Forget();
        GameData::instance = nullptr;
        GameDataTest::TearDown();
    }
    // A game data that counts as a live engine object.
    GameData* LiveGameData()
    {
        auto* data = New<GameData>();
        data->m_InstanceID = 8101;
        data->m_CachedPtr = &m_NativeStandIn;
        return data;
    }
    static void Forget()
    {
        CurrencyDefinition::byKey = nullptr;
        CurrencyDefinition::byCurrencyId = nullptr;
        CurrencyDefinition::byItemId = nullptr;
        CurrencyDefinition::all = nullptr;
    }
    CurrencyRow* Currency(int32_t id, const char* nameKey)
    {
        auto* row = New<CurrencyRow>();
        row->id = static_cast<CurrencyId>(id);
        row->nameKey = Text(nameKey);
        return row;
    }
    ItemRow* Item(int32_t id, const char* nameKey)
    {
        auto* row = New<ItemRow>();
        row->id = static_cast<ItemId>(id);
        row->nameKey = Text(nameKey);
        return row;
    }
    template<class Row>
    static corvane::Array<Row*>* Rows(std::initializer_list<Row*> rows)
    {
        return ArrayOf<Row*>(rows);
    }
    std::vector<std::string> AllNameKeys()
    {
        std::vector<std::string> keys;
        for (CurrencyDefinition* definition : *CurrencyDefinition::GetAll())
            keys.push_back(Utf8(definition->NameKey));
        return keys;
    }
    int ErrorsNaming(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : LoggedLines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    GameData* m_Data = nullptr;
    int m_NativeStandIn = 0;
};

TEST_F(CurrencyDefinitionTest, RowsBecomeDefinitionsWithTheirKeysAndFlags)
{
    CurrencyRow* glow = Currency(103, "cur_glow");
    glow->nameKeyAlt = Text("cur_glow_many");
    glow->keptOnReset = true;
    glow->consumeOnReceive = true;
    glow->anchorName = Text("GlowAnchor");
    m_Data->currencyTable->rows = Rows({glow, static_cast<CurrencyRow*>(nullptr)});
    m_Data->itemTable->rows = Rows({Item(2, "item_gate_key")});

    CurrencyDefinition* currency = CurrencyDefinition::GetByKey(Text("EffectGlow"));
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->currencyId, CurrencyId::EffectGlow);
    EXPECT_EQ(currency->itemId, ItemId::None);
    EXPECT_FALSE(currency->IsItem);
    EXPECT_TRUE(currency->KeptOnReset);
    EXPECT_TRUE(currency->ConsumeOnReceive);
    EXPECT_EQ(Utf8(currency->AnchorName), "GlowAnchor");
    EXPECT_EQ(currency->get_CurrencyRow(), glow);
    EXPECT_EQ(currency->get_ItemRow(), nullptr);
    // Without a language table the name keys are the names.
    EXPECT_EQ(Utf8(currency->GetName(false)), "cur_glow");
    EXPECT_EQ(Utf8(currency->GetName(true)), "cur_glow_many");

    CurrencyDefinition* item = CurrencyDefinition::GetByKey(Text("GateKey"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, CurrencyDefinition::GetByItemId(ItemId::GateKey));
    EXPECT_TRUE(item->IsItem);
    EXPECT_TRUE(item->KeptOnReset);
    EXPECT_FALSE(item->ConsumeOnReceive);
    EXPECT_EQ(Utf8(item->NameKeyAlt), "item_gate_key");
    EXPECT_EQ(Utf8(item->AnchorName), "");
    EXPECT_EQ(item->currencyId, CurrencyId::None);

    EXPECT_EQ(CurrencyDefinition::FromCurrencyRow(nullptr), nullptr);
    EXPECT_EQ(CurrencyDefinition::FromItemRow(nullptr), nullptr);
    EXPECT_EQ(CurrencyDefinition::GetAll()->get_Count(), 2) << "a missing row is skipped";
}

TEST_F(CurrencyDefinitionTest, TheFirstOfARepeatedKeyOrIdWinsAndEachRepeatIsLoggedOnce)
{
    // Currency 5 and item 5 have the same key text, "5"; currency 101 appears twice.
    m_Data->currencyTable->rows =
        Rows({Currency(101, "first_freeze"), Currency(5, "currency_five"), Currency(101, "second_freeze")});
    m_Data->itemTable->rows = Rows({Item(1, "item_map"), Item(5, "item_five"), Item(1, "item_map_again")});

    EXPECT_EQ(AllNameKeys(), (std::vector<std::string>{"first_freeze", "currency_five", "item_map", "item_five"}))
        << "currencies before items, repeated ids left out";
    EXPECT_EQ(Utf8(CurrencyDefinition::GetByKey(Text("5"))->NameKey), "currency_five");
    EXPECT_EQ(Utf8(CurrencyDefinition::GetByItemId(static_cast<ItemId>(5))->NameKey), "item_five");
    EXPECT_EQ(Utf8(CurrencyDefinition::GetById(CurrencyId::EffectFreeze)->NameKey), "first_freeze");
    EXPECT_EQ(Utf8(CurrencyDefinition::GetByItemId(ItemId::MapFragment)->NameKey), "item_map");
    EXPECT_EQ(ErrorsNaming(CurrencyDefinition::kRepeatedKeyBefore + std::string("5")), 1);
    EXPECT_EQ(ErrorsNaming(CurrencyDefinition::kRepeatedCurrencyIdBefore + std::string("EffectFreeze")), 1);
    EXPECT_EQ(ErrorsNaming(CurrencyDefinition::kRepeatedItemIdBefore + std::string("MapFragment")), 1);
    EXPECT_EQ(LoggedLines().size(), 3u);

    CurrencyDefinition::Build();
    EXPECT_EQ(LoggedLines().size(), 3u) << "a built catalogue is not built again";
}

TEST_F(CurrencyDefinitionTest, LookupsWithoutADefinitionFindNothing)
{
    m_Data->currencyTable->rows = Rows({Currency(0, "currency_zero"), Currency(102, "spark")});
    m_Data->itemTable->rows = Rows({Item(0, "item_zero")});

    EXPECT_EQ(CurrencyDefinition::GetByKey(Text("")), nullptr);
    EXPECT_EQ(CurrencyDefinition::GetByKey(nullptr), nullptr);
    EXPECT_EQ(CurrencyDefinition::GetByKey(Text("EffectShock")), nullptr);
    EXPECT_EQ(CurrencyDefinition::GetById(CurrencyId::EffectShock), nullptr);
    EXPECT_EQ(CurrencyDefinition::GetByItemId(ItemId::ChestKey), nullptr);
    ASSERT_NE(CurrencyDefinition::GetById(CurrencyId::None), nullptr);
    EXPECT_FALSE(CurrencyDefinition::GetById(CurrencyId::None)->IsItem) << "id 0 never answers an item";
    EXPECT_EQ(Utf8(CurrencyDefinition::GetById(CurrencyId::None)->NameKey), "currency_zero");
}

TEST_F(CurrencyDefinitionTest, GameDataWithoutTablesGivesAnEmptyCatalogue)
{
    GameData::instance = LiveGameData();
    EXPECT_EQ(CurrencyDefinition::GetAll()->get_Count(), 0);
    EXPECT_EQ(CurrencyDefinition::GetByKey(Text("EffectGlow")), nullptr);
    EXPECT_TRUE(LoggedLines().empty());
}
}
