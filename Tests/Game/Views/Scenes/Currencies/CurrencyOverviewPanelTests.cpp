/*
 * Drives the currency overview panel against a real player progress and checks the text its rows
 * show. The fixture installs two currencies and one item, makes the progress current through Game,
 * then builds a row prefab and a panel prefab by hand and creates a panel from them. Amounts flow
 * from the progress's currency balances into the row labels, either when a balance event or a
 * reset reaches the panel or when the panel is shown again. The add count and the Added event are
 * static, so set-up puts both into a known state before each test.
 */
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Views/Scenes/Currencies/CurrencyOverviewPanel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace currency_overview_tests
{
using KestrumEngine::GameObject;

// Ids of two currencies and one item. The fixture passes the item's id in a separate list, and its
// row is expected to show an icon but no amount.
constexpr int32_t kOverviewGems = 100;
constexpr int32_t kOverviewKeys = 101;
constexpr int32_t kOverviewItem = 1;

class CurrencyOverviewPanelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        // The definitions go into the game data installed just before, so this order has to stay,
        // and TearDown releases the two in reverse.
        m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
            m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{kOverviewGems}, {kOverviewKeys}},
            std::initializer_list<int32_t>{kOverviewItem});
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, true);
        Game::set_Progress(m_Progress);
        // Added is static: a handler left by an earlier test's panel would otherwise be called for
        // this test's balances.
        CurrencyBalances::Added = nullptr;
        CurrencyOverviewPanel::set_Count(1);
    }
    void TearDown() override
    {
        // The hosts go first, while the progress and the definitions their components refer to are
        // still installed.
        for (GameObject* host : m_Hosts)
            KestrumEngine::Object::DestroyImmediate(host);
        CurrencyBalances::Added = nullptr;
        Game::set_Progress(nullptr);
        m_Currencies.reset();
        m_GameData.reset();
        GameFixture::TearDown();
    }
    // Makes a child object of `parent` that carries one UI component. The RectTransform is added
    // before the parent is set because SetParent is called on it; passing false keeps the local
    // placement instead of the world placement.
    template<class T>
    T* OverviewPart(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(corvane::String::New(name));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }
    // Notes a root object for TearDown to destroy and hands it back, so that it can wrap a
    // creation. Children made by OverviewPart need no entry because they are destroyed with their
    // parent.
    GameObject* Kept(GameObject* host)
    {
        m_Hosts.push_back(host);
        return host;
    }
    // The panel prefab with its row prefab, made into a panel.
    CurrencyOverviewPanel* MakePanel()
    {
        // The row prefab is a root of its own, not a child of the panel prefab, so it needs its
        // own entry in m_Hosts.
        GameObject* rowHost = Kept(GameObject::New(corvane::String::New("Row Prefab")));
        auto* rowPrefab = rowHost->AddComponent<CurrencyOverviewRow>();
        rowPrefab->icon = OverviewPart<KestrumEngine::UI::Image>("Icon", rowHost);
        rowPrefab->amountLabel = OverviewPart<::Text>("Amount", rowHost);
        GameObject* panelHost = Kept(GameObject::New(corvane::String::New("Panel Prefab")));
        auto* prefab = panelHost->AddComponent<CurrencyOverviewPanel>();
        prefab->rowPrefab = rowPrefab;
        prefab->rowParent = panelHost->get_transform();
        prefab->closeControl = OverviewPart<Selectable>("Close", panelHost);
        CurrencyOverviewPanel* panel = CurrencyOverviewPanel::Create(prefab);
        // The created panel is a separate object from its prefab and needs destroying too. A null
        // result is passed on for the test to assert on.
        if (panel != nullptr)
            Kept(panel->get_gameObject());
        return panel;
    }
    // Finds a row by the identity of its definition object, not by id. It returns null when no row
    // matches, so a test that uses the result directly relies on every definition having a row.
    CurrencyOverviewRow* RowOf(CurrencyOverviewPanel* panel, CurrencyDefinition* definition)
    {
        for (CurrencyOverviewRow* row : *panel->rows)
            if (row->get_Definition() == definition)
                return row;
        return nullptr;
    }
    static std::string LabelOf(CurrencyOverviewRow* row) { return row->amountLabel->get_text()->ToUtf8(); }
    CurrencyBalances* Balances() { return m_Progress->get_CurrencyBalances(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    std::vector<GameObject*> m_Hosts;
};

TEST_F(CurrencyOverviewPanelTest, TheCountStaysWithinOneAndAThousand)
{
    // Values below 1 are raised to 1 and values above 1000 lowered to 1000, so -3 is stored as 1
    // and 5000 as 1000. Both bounds are themselves allowed.
    const struct
    {
        int32_t set;
        int32_t stored;
    } cases[] = {{0, 1}, {5000, 1000}, {7, 7}, {-3, 1}, {1000, 1000}, {1, 1}};
    for (const auto& c : cases)
    {
        CurrencyOverviewPanel::set_Count(c.set);
        EXPECT_EQ(CurrencyOverviewPanel::get_Count(), c.stored) << c.set;
    }
}

TEST_F(CurrencyOverviewPanelTest, EveryDefinitionHasARowWithItsBalanceAndWhatWasSpent)
{
    CurrencyDefinition* gems = kestrum::test::InstalledCurrencies::Currency(kOverviewGems);
    // 5 received less 2 spent leaves a balance of 3, hence the label "3 (spent 2)". Both happen
    // before the panel exists, so the first fill of the rows must read them.
    Balances()->Add(gems, 5);
    ASSERT_TRUE(Balances()->TrySpend(gems, 2));
    CurrencyOverviewPanel* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rows->get_Length(), CurrencyDefinition::GetAll()->get_Count());
    CurrencyOverviewRow* gemRow = RowOf(panel, gems);
    ASSERT_NE(gemRow, nullptr);
    EXPECT_EQ(LabelOf(gemRow), "3 (spent 2)");
    CurrencyOverviewRow* keyRow = RowOf(panel, kestrum::test::InstalledCurrencies::Currency(kOverviewKeys));
    ASSERT_NE(keyRow, nullptr);
    EXPECT_EQ(LabelOf(keyRow), "0") << "never received: 0 and no spent part";
    EXPECT_TRUE(keyRow->amountLabel->get_gameObject()->get_activeSelf());
    CurrencyOverviewRow* itemRow = RowOf(panel, kestrum::test::InstalledCurrencies::Item(kOverviewItem));
    ASSERT_NE(itemRow, nullptr);
    EXPECT_TRUE(itemRow->icon->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(itemRow->amountLabel->get_gameObject()->get_activeSelf()) << "an item shows no amount";
    // Negative amounts are passed straight to the row: the balance of -4 reads as 0, and spending
    // of -1 adds no spent part.
    gemRow->SetAmounts(-4.0, -1.0);
    EXPECT_EQ(LabelOf(gemRow), "0");
}

TEST_F(CurrencyOverviewPanelTest, AnAddGrantsTheCountAndTheEnabledPanelRefreshes)
{
    CurrencyOverviewPanel* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    CurrencyDefinition* gems = kestrum::test::InstalledCurrencies::Currency(kOverviewGems);
    // With a count of 3, one press adds 3 gems to an empty balance, and the label follows without
    // any call on the panel.
    CurrencyOverviewPanel::set_Count(3);
    RowOf(panel, gems)->OnAdd();
    EXPECT_DOUBLE_EQ(Balances()->GetBalance(gems), 3.0);
    EXPECT_EQ(LabelOf(RowOf(panel, gems)), "3");
    // An item's add reaches the balances, which ignore items.
    RowOf(panel, kestrum::test::InstalledCurrencies::Item(kOverviewItem))->OnAdd();

    panel->Hide();
    // The balance becomes 3 + 4 = 7 while the label keeps its old text, so the 7 seen later must
    // come from Show reading the balances anew.
    Balances()->Add(gems, 4);
    EXPECT_EQ(LabelOf(RowOf(panel, gems)), "3") << "a hidden panel does not listen";
    // Switched off here so that the check after Show proves that showing the panel enables the
    // control again. The count of 3 likewise goes back to 1.
    panel->closeControl->set_interactable(false);
    panel->Show();
    EXPECT_EQ(LabelOf(RowOf(panel, gems)), "7");
    EXPECT_EQ(CurrencyOverviewPanel::get_Count(), 1);
    EXPECT_TRUE(panel->closeControl->get_interactable());
}

TEST_F(CurrencyOverviewPanelTest, AProgressResetShowsTheBalancesItTookBackToZero)
{
    CurrencyDefinition* gems = kestrum::test::InstalledCurrencies::Currency(kOverviewGems);
    Balances()->Add(gems, 6);
    ASSERT_TRUE(Balances()->TrySpend(gems, 1));
    CurrencyOverviewPanel* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(LabelOf(RowOf(panel, gems)), "5 (spent 1)");
    // The reset takes the balance from 5 to 0 but keeps the 1 spent. The label can only change if
    // the panel listens for the reset itself.
    m_Progress->Reset();
    EXPECT_EQ(LabelOf(RowOf(panel, gems)), "0 (spent 1)") << "the reset raises no balance event of its own";

    // A balance other than zero is needed again, or the hidden panel's label would read the same
    // whether or not it heard the second reset.
    Balances()->Add(gems, 2);
    ASSERT_EQ(LabelOf(RowOf(panel, gems)), "2 (spent 1)");
    panel->Hide();
    m_Progress->Reset();
    EXPECT_EQ(LabelOf(RowOf(panel, gems)), "2 (spent 1)") << "a hidden panel does not listen to resets either";
    panel->Show();
    EXPECT_EQ(LabelOf(RowOf(panel, gems)), "0 (spent 1)");
}
}
