/*
 * Checks the tap upgrade from the purchase to what the player sees: level, price, progress bar,
 * promotion texts, damage and tier object. The fixture installs a small set of game data, a
 * running progress and a hand-wired panel; tests then write the level, press the static OnClick
 * and read the texts and the fill. A purchase first leaves the bar at its state before the gain.
 * PlayFill then moves it over several frames, while SetFill goes straight to the end, promotion
 * step included. The last tests drive the bar's tweener alone, with a probe that records each
 * completion.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/CoinPriceButton.h"
#include "Game/Views/Screens/SliderTweener.h"
#include "Game/Views/Screens/TapTierSwitcher.h"
#include "Game/Views/Screens/TapUpgradeButton.h"
#include "Game/Views/Screens/TapUpgradePanel.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/EventListeners.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tap_upgrade_panel_tests
{
// Notes each completion it hears by its tag.
class DoneProbe : public corvane::Object
{
    CORVANE_CLASS(DoneProbe, corvane::Object)

public:
    // Wraps a new probe in an Action by looking up Done by name with no arguments. The lookup
    // result is dereferenced at once, so this name and the one in CORVANE_METHOD below must stay
    // the same.
    static System::Action* New(const char* tag)
    {
        auto* probe = static_cast<DoneProbe*>(corvane::NewObject(corvane::ClassOf<DoneProbe>()));
        probe->tag = tag;
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), probe, *corvane::ClassOf<DoneProbe>().FindMethod("Done", 0)));
    }
    void Done() { s_Heard.push_back(tag); }

    // Shared by all probes, so a test can read the order of completions without keeping the
    // probes. It outlives a test, which is why SetUp clears it.
    static inline std::vector<std::string> s_Heard;
    // Holds the pointer and not a copy, so the text must outlive the probe; the tests pass
    // literals.
    const char* tag = "";
};
}

CORVANE_DEFINE_CLASS(tap_upgrade_panel_tests::DoneProbe, GameAssembly, "Tests", "SliderDoneProbe",
                     corvane::kClassPublic, CORVANE_METHOD(Done))

namespace tap_upgrade_panel_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A null text reads as "(none)", which keeps a label that was never written apart from one that
// was set to an empty string.
std::string Shown(::Text* text)
{
    return text->get_text() != nullptr ? text->get_text()->ToUtf8() : "(none)";
}

// The tap upgrade at 10 coins a level with promotions at levels 10 and 25, one coin type, a wallet
// of 100 coins, and the UI of the panel and its buy button as the main screen holds them.
class TapUpgradePanelTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        DoneProbe::s_Heard.clear();
        // With no texts installed a label shows its key, which the first test relies on. Tests
        // that need wording install their own table.
        kestrum::test::ForgetLocalization();
        // Class-level, so it would carry over from one test to the next; TearDown sets it to null
        // again.
        TapUpgrade::thresholds = nullptr;
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 21, 8);
        // The second and third values are the price and its growth per level: 10 coins times 1.0,
        // so each level costs 10. The list at the end names the bonuses of promotion steps 0, 1
        // and 2, which are filled in just below.
        m_Installed->SetHeroRow(20, 10.0, 1.0f, 4.0, 0.0, {0, 1, 2});
        // A step multiplies the damage by 1 plus its bonus, so steps 0, 1 and 2 give factors of 1,
        // 2 and 3.
        m_Installed->SetBonus(0, TapUpgrade::kPromotionStat, 0.0f);
        m_Installed->SetBonus(1, TapUpgrade::kPromotionStat, 1.0f);
        m_Installed->SetBonus(2, TapUpgrade::kPromotionStat, 2.0f);
        m_Installed->values->levelMilestones = corvane::Array<int32_t>::New(2);
        (*m_Installed->values->levelMilestones)[0] = 10;
        (*m_Installed->values->levelMilestones)[1] = 25;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // The progress has to be the running one before the test buys anything, because OnClick is
        // static and is handed neither a wallet nor an upgrade.
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Coins = m_Progress->get_Wallet()->get_Coins();
        m_Upgrade = TapUpgrade::New();
        m_Progress->get_TapModel()->set_TapUpgrade(m_Upgrade);
        InstallCoinTypes();
        m_Coins->Add(100.0);
        BuildPanel();
    }
    void TearDown() override
    {
        // The tap model listens to class-level events that outlive the test.
        m_Progress->get_TapModel()->Release();
        // These delegates are class-level and could still hold listeners from this test's panel
        // and button, so they are dropped before the next test builds new ones.
        TapUpgrade::LevelsGained = nullptr;
        TapUpgrade::DamageSteady = nullptr;
        TapUpgrade::thresholds = nullptr;
        CoinTypes::table = nullptr;
        // The running progress is taken away before the data it was built on is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    void InstallCoinTypes()
    {
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<CoinTypeTable>();
        table->types = corvane::Array<CoinType*>::New(1);
        (*table->types)[0] = static_cast<CoinType*>(corvane::NewObject(corvane::ClassOf<CoinType>()));
        CoinTypes::table = table;
    }

    // Nodes are not registered for tear-down themselves; each one is placed under a root that is.
    static GameObject* Node(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        host->AddComponent<RectTransform>()->SetParent(parent->get_transform(), false);
        return host;
    }
    // The renderer goes on before the component that was asked for, so a graphic such as Text or
    // Image already finds one on its object.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = Node(name, parent);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }

    // A bar: the slider, its fill area and the fill image inside it.
    Slider* Bar(GameObject* parent)
    {
        auto* bar = Part<Slider>("Bar", parent);
        GameObject* area = Node("Fill Area", bar->get_gameObject());
        auto* fill = Part<KestrumEngine::UI::Image>("Fill", area);
        bar->set_fillPart(fill->get_rectTransform());
        return bar;
    }

    // Wires by hand what a scene would have saved. The panel is added to an active root before its
    // fields are set, which works because it writes its texts on its first update and no frame
    // runs until the wiring is finished.
    void BuildPanel()
    {
        m_Root = DestroyedAtTearDown(GameObject::New(Str("Tap Upgrade")));
        m_Root->AddComponent<RectTransform>();
        m_Panel = m_Root->AddComponent<TapUpgradePanel>();
        m_Panel->animator = m_Root->AddComponent<KestrumEngine::Animator>();
        m_Panel->progressBar = Bar(m_Root);
        m_Panel->progressText = Part<::Text>("Progress", m_Root);
        m_Panel->levelText = Part<::Text>("Level", m_Root);
        m_Panel->promotionText = Part<::Text>("Promotion", m_Root);
        m_Panel->nameText = Part<::Text>("Name", m_Root);
        m_Panel->damageText = Part<::Text>("Damage", m_Root);
        m_Panel->nextPromotionText = Part<::Text>("Next Promotion", m_Root);
        auto* button = Part<Button>("Buy", m_Root);
        m_Price = button->get_gameObject()->AddComponent<CoinPriceButton>();
        m_Price->button = button;
        m_Price->canvasGroup = button->get_gameObject()->AddComponent<KestrumEngine::CanvasGroup>();
        // The label is wired before it is first enabled, as a loaded scene wires it.
        GameObject* price = Node("Price", button->get_gameObject());
        price->SetActive(false);
        price->AddComponent<KestrumEngine::CanvasRenderer>();
        m_Price->amountView = price->AddComponent<CoinAmountView>();
        m_Price->amountView->label = price->AddComponent<::Text>();
        m_Price->amountView->icon = Part<KestrumEngine::UI::Image>("Coin", price);
        price->SetActive(true);
        m_BuyButton = button->get_gameObject()->AddComponent<TapUpgradeButton>();
        m_BuyButton->priceView = m_Price;
    }

    // Goes from the script-side animator to the engine's own object through the instance ID and
    // reads the trigger's stored flag there. A parameter that does not exist counts as not
    // triggered.
    bool Triggered(const char* name)
    {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(m_Panel->animator->GetInstanceID()));
        const AnimatorParameter* parameter = native->FindParameter(KestrumEngine::Animator::StringToHash(Str(name)));
        return parameter != nullptr && parameter->boolValue;
    }
    // A purchase leaves its trigger set, so a test clears both before checking what a later step
    // sets.
    void ClearTriggers()
    {
        m_Panel->animator->ResetTrigger(Str(TapUpgradePanel::kLevelGainTrigger));
        m_Panel->animator->ResetTrigger(Str(TapUpgradePanel::kPromotionTrigger));
    }
    // The share of the current promotion window, from 0 to 1. At level 12 in the window 10..25 it
    // is 2 / 15, although the text beside it reads "12 / 25".
    float Fill() { return m_Panel->progressBar->get_value(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    Currency* m_Coins = nullptr;
    TapUpgrade* m_Upgrade = nullptr;
    GameObject* m_Root = nullptr;
    TapUpgradePanel* m_Panel = nullptr;
    CoinPriceButton* m_Price = nullptr;
    TapUpgradeButton* m_BuyButton = nullptr;
};

TEST_F(TapUpgradePanelTest, BuyingThePromotionLevelCompletesTheBarAnnouncesTheNextStepAndStartsTheNextWindow)
{
    // Written straight to the field, so nothing is paid and no gain is announced; the purchase
    // below is the first one the panel hears of.
    m_Upgrade->level = 9;
    Frame();
    EXPECT_EQ(Shown(m_Panel->levelText), "9") << "written on the first update";

    // One level at 10 coins takes the wallet from 100 to 90. The bar and its text still show level
    // 9, since they wait for PlayFill or SetFill.
    TapUpgradeButton::OnClick();
    EXPECT_EQ(m_Upgrade->get_Level(), 10);
    EXPECT_EQ(m_Coins->get_Amount(), 90.0);
    EXPECT_TRUE(Triggered(TapUpgradePanel::kLevelGainTrigger));
    EXPECT_FALSE(Triggered(TapUpgradePanel::kPromotionTrigger));
    EXPECT_FLOAT_EQ(Fill(), 0.9f) << "the window 0..10 before the gain";
    EXPECT_EQ(Shown(m_Panel->progressText), "9 / 10");

    // Frames of 0.25 s: the fill starts now and reaches full on the third step.
    m_Panel->PlayFill();
    EXPECT_EQ(Shown(m_Panel->levelText), "10");
    EXPECT_EQ(Shown(m_Panel->progressText), "10 / 10");
    Frame();
    EXPECT_GT(Fill(), 0.9f);
    EXPECT_LT(Fill(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Shown(m_Panel->promotionText), "") << "not before the bar is done";
    // Reaching full and completing are separate frames. The promotion step runs on completion, so
    // the text, the new window and the trigger all appear one frame after the fill reads 1.
    Frame();
    EXPECT_EQ(Shown(m_Panel->promotionText), "tap_promotion_next") << "the key's text; no language table";
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "the window 10..25 starts empty";
    EXPECT_EQ(Shown(m_Panel->progressText), "10 / 25");
    EXPECT_TRUE(Triggered(TapUpgradePanel::kPromotionTrigger));
}

TEST_F(TapUpgradePanelTest, ThePromotionTextCarriesTheFollowingStepsMultiplier)
{
    auto* texts = Localization::Texts::New();
    texts->set_Item(Str(TapUpgradePanel::kPromotionKey), Str("next x{0}"));
    kestrum::test::UseLocalizedTexts(texts);
    m_Upgrade->level = 9;
    TapUpgradeButton::OnClick();
    // SetFill needs no frames: when it returns, the promotion step has run and the bar already
    // shows the window 10..25.
    m_Panel->SetFill();
    EXPECT_EQ(Shown(m_Panel->promotionText), "next x3") << "step 2 adds a factor of 1 + 2";
    EXPECT_EQ(Shown(m_Panel->progressText), "10 / 25");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

TEST_F(TapUpgradePanelTest, TheNameTheDamageNowAndNextAndTheNextPromotionFollowEveryPurchase)
{
    auto* texts = Localization::Texts::New();
    texts->set_Item(Str(TapUpgradePanel::kNameKey), Str("Tap power"));
    texts->set_Item(Str(TapUpgradePanel::kDamageKey), Str("{0} -> {1}"));
    texts->set_Item(Str(TapUpgradePanel::kNextPromotionKey), Str("at {0}: x{1}"));
    kestrum::test::UseLocalizedTexts(texts);
    // Builds the expected text from the upgrade's own figures and the game's formatter. The test
    // therefore pins which two levels are shown and how they are written, not the damage formula.
    auto damageText = [this](int32_t level) {
        auto shortText = [](double damage) {
            return NumberFormat::FormatShort(Str(NumberFormat::kDecimalsFormat), damage)->ToUtf8();
        };
        return shortText(m_Upgrade->GetDamageAt(level)) + " -> " + shortText(m_Upgrade->GetDamageAt(level + 1));
    };
    (*m_Installed->values->rows)[TapUpgrade::kDamageGrowthValue]->value = 1.5;
    m_Upgrade->level = 8;
    Frame();
    EXPECT_EQ(Shown(m_Panel->nameText), "Tap power");
    EXPECT_EQ(Shown(m_Panel->damageText), damageText(8));
    // Guards the comparison above, which would also hold if both damages were written as 0.
    EXPECT_NE(damageText(8), "0 -> 0");
    EXPECT_EQ(Shown(m_Panel->nextPromotionText), "at 10: x2") << "step 1 adds a factor of 1 + 1";

    TapUpgradeButton::OnClick();
    Frame();
    EXPECT_EQ(Shown(m_Panel->damageText), damageText(9)) << "rewritten after the purchase";
    // The second purchase goes from 9 to 10 and crosses the promotion level, so the tier rises to
    // 1 and the next promotion moves from level 10 to level 25.
    TapUpgradeButton::OnClick();
    Frame();
    EXPECT_EQ(m_Upgrade->get_Tier(), 1);
    EXPECT_EQ(Shown(m_Panel->damageText), damageText(10));
    EXPECT_EQ(Shown(m_Panel->nextPromotionText), "at 25: x3") << "the promotion after the one reached";
    EXPECT_NE(damageText(9), damageText(10)) << "the promotion raised the damage";
    kestrum::test::ForgetLocalization();
}

TEST_F(TapUpgradePanelTest, TheDamageNowAndNextCarryTheTapDamageBonusesATapDealsWith)
{
    auto* texts = Localization::Texts::New();
    texts->set_Item(Str(TapUpgradePanel::kDamageKey), Str("{0} -> {1}"));
    kestrum::test::UseLocalizedTexts(texts);
    (*m_Installed->values->rows)[TapUpgrade::kDamageGrowthValue]->value = 1.5;
    // An item's +50% tap damage and a sigil's +100% to all damage, as the stats hold them.
    PlayerStats* stats = m_Progress->get_Stats();
    // The bonuses multiply each other: (1 + 0.5) * (1 + 1.0) = 3, the factor used in the checks
    // below.
    stats->SetEntry(StatEntry::New(TapUpgrade::kDamageStat, 1.0f, 0.5f, true));
    stats->SetEntry(StatEntry::New(TapUpgrade::kAllDamageStat, 1.0f, 1.0f, true));
    m_Upgrade->level = 3;
    // The level and the stats were changed without a purchase, so the stored damage is recomputed
    // by hand before the panel reads it.
    m_Upgrade->UpdateDamage(stats, 0.0f);
    Frame();
    auto shortText = [](double damage) {
        return NumberFormat::FormatShort(Str(NumberFormat::kDecimalsFormat), damage)->ToUtf8();
    };
    // get_Damage already contains the bonuses, but GetDamageAt gives the bare damage of a level.
    // That is why only the second figure is multiplied by 3 here.
    EXPECT_EQ(Shown(m_Panel->damageText),
              shortText(m_Upgrade->get_Damage()) + " -> " + shortText(m_Upgrade->GetDamageAt(4) * 3.0));
    EXPECT_DOUBLE_EQ(m_Upgrade->get_Damage(), m_Upgrade->GetDamageAt(3) * 3.0) << "what a tap deals";
    // Makes sure the bonuses change the text as shown; a short format could otherwise round both
    // versions to the same digits.
    EXPECT_NE(Shown(m_Panel->damageText),
              shortText(m_Upgrade->GetDamageAt(3)) + " -> " + shortText(m_Upgrade->GetDamageAt(4)));
    kestrum::test::ForgetLocalization();
}

TEST_F(TapUpgradePanelTest, FreeLevelsShowTheBarFromBeforeTheGainToTheNewLevel)
{
    m_Installed->SetHeroRow(20, 0.0, 1.0f, 4.0, 0.0, {0, 1, 2});
    // The upgrade was created in SetUp with the 10-coin row, so the changed row has to be loaded
    // before its price counts.
    m_Upgrade->LoadDefinition();
    m_Upgrade->level = 12;
    // The tier is set together with the level, because a direct write to level does not pass
    // through the promotion at 10.
    m_Upgrade->tier = 1;
    m_BuyButton->Refresh();
    EXPECT_TRUE(m_Price->button->get_interactable()) << "a cost of 0 whatever the balance";
    // Empties the wallet, to show that a price of 0 is covered by a balance of 0 too.
    m_Coins->TrySpend(100.0);
    m_BuyButton->Refresh();
    EXPECT_TRUE(m_Price->button->get_interactable());

    // One press takes 13 free levels, from 12 to 25, and stops at the promotion instead of running
    // on without end.
    TapUpgradeButton::OnClick();
    EXPECT_EQ(m_Upgrade->get_Level(), 25) << "free up to the next promotion";
    EXPECT_EQ(m_Upgrade->get_Tier(), 2);
    EXPECT_EQ(Shown(m_Panel->progressText), "12 / 25") << "the window the promotion completes, 10..25";
    // The fill counts from the start of the window: (12 - 10) / (25 - 10).
    EXPECT_FLOAT_EQ(Fill(), 2.0f / 15.0f);
}

TEST_F(TapUpgradePanelTest, ThreeFreeLevelsWithinAWindowFillFromThreeLevelsBack)
{
    // 0.1 coins doubling per level: levels 2 to 4 cost less than a coin, level 5 costs 2.
    m_Installed->SetHeroRow(20, 0.1, 2.0f, 4.0, 0.0, {0, 1, 2});
    m_Upgrade->LoadDefinition();
    m_Upgrade->level = 2;
    // One press gains three levels, 2 to 5. The bar goes back by the whole gain and not by one
    // level, so it starts at 2 / 10 and ends at 5 / 10.
    TapUpgradeButton::OnClick();
    EXPECT_EQ(m_Upgrade->get_Level(), 5);
    EXPECT_EQ(Shown(m_Panel->progressText), "2 / 10");
    EXPECT_FLOAT_EQ(Fill(), 0.2f);
    m_Panel->SetFill();
    EXPECT_EQ(Shown(m_Panel->progressText), "5 / 10");
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    // No promotion lies between levels 2 and 5, so the bar's completion announces nothing.
    EXPECT_EQ(Shown(m_Panel->promotionText), "");
}

TEST_F(TapUpgradePanelTest, AnInactiveBarJumpsToFullAndThePromotionStepDoesNotRun)
{
    m_Upgrade->level = 9;
    Frame();
    TapUpgradeButton::OnClick();
    // Switched off after the purchase and before the fill, so PlayFill finds a slider that cannot
    // run a tween.
    m_Panel->progressBar->get_gameObject()->SetActive(false);
    ClearTriggers();
    m_Panel->PlayFill();
    // Three frames are what the same fill needs on an active bar to reach its promotion step, so a
    // late completion would show here.
    Frame();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Shown(m_Panel->promotionText), "");
    EXPECT_FALSE(Triggered(TapUpgradePanel::kPromotionTrigger));
    EXPECT_EQ(Shown(m_Panel->progressText), "10 / 10");
}

TEST_F(TapUpgradePanelTest, AnOpenedPanelShowsTheLevelInItsWindowBeforeAnyPurchase)
{
    // The three rows are the first window 0..10, the window 10..25, and a level past the last
    // promotion, where the text drops its upper bound and the bar is full.
    const struct
    {
        int32_t level;
        int32_t tier;
        const char* progress;
        float fill;
    } cases[] = {{4, 0, "4 / 10", 0.4f}, {12, 1, "12 / 25", 2.0f / 15.0f}, {30, 2, "30", 1.0f}};
    for (const auto& row : cases)
    {
        // The fields change while the panel is off, and switching it on again makes its next
        // update write the bar from scratch.
        m_Root->SetActive(false);
        m_Upgrade->level = row.level;
        m_Upgrade->tier = row.tier;
        m_Root->SetActive(true);
        Frame();
        EXPECT_EQ(Shown(m_Panel->levelText), std::to_string(row.level));
        EXPECT_EQ(Shown(m_Panel->progressText), row.progress) << "level " << row.level;
        EXPECT_FLOAT_EQ(Fill(), row.fill) << "level " << row.level;
    }
}

TEST_F(TapUpgradePanelTest, PastTheLastPromotionTheBarStaysFullUnderTheLevelAndAnnouncesNoFurtherStep)
{
    m_Upgrade->level = 24;
    m_Upgrade->tier = 1;
    Frame();
    // Goes from 24 to 25, the last milestone. The promotion is still played, but there is no next
    // window, so the bar stays full instead of dropping to 0.
    TapUpgradeButton::OnClick();
    EXPECT_EQ(m_Upgrade->get_Tier(), 2) << "the last promotion";
    m_Panel->SetFill();
    EXPECT_EQ(Shown(m_Panel->promotionText), "") << "no promotion follows";
    EXPECT_TRUE(Triggered(TapUpgradePanel::kPromotionTrigger)) << "the one reached still plays";
    EXPECT_EQ(Shown(m_Panel->progressText), "25");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    TapUpgradeButton::OnClick();
    m_Panel->SetFill();
    EXPECT_EQ(m_Upgrade->get_Level(), 26);
    EXPECT_EQ(Shown(m_Panel->progressText), "26");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Shown(m_Panel->promotionText), "");
}

TEST_F(TapUpgradePanelTest, ThePriceButtonIsPressableExactlyWhenTheBalanceCoversThePrice)
{
    // An equal balance is enough, and one coin short is not. In the last row the button is hidden
    // through its alpha alone and stays interactable, because a balance of 0 covers a price of 0.
    const struct
    {
        double price;
        double balance;
        bool visible;
        bool interactable;
        float alpha;
    } cases[] = {{10.0, 10.0, true, true, 1.0f}, {10.0, 9.0, true, false, 1.0f}, {0.0, 0.0, false, true, 0.0f}};
    for (const auto& row : cases)
    {
        m_Price->Show(row.visible, false, row.price, row.balance);
        EXPECT_EQ(m_Price->button->get_interactable(), row.interactable) << row.price << " against " << row.balance;
        EXPECT_EQ(m_Price->canvasGroup->get_alpha(), row.alpha);
    }
    m_Price->Show(true, false, 10.0, 100.0);
    EXPECT_EQ(Shown(m_Price->amountView->label), "10");
}

TEST_F(TapUpgradePanelTest, TheTierSwitcherShowsTheObjectOfTheTapsStrengthAndFollowsTheSettledDamage)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Tiers")));
    // Kept inactive until the variants are listed, because the switcher picks its tier when the
    // host is enabled.
    host->SetActive(false);
    auto* switcher = host->AddComponent<TapTierSwitcher>();
    switcher->variants = System::Collections::Generic::List<TapTierVariant*>::New();
    std::vector<GameObject*> targets;
    for (int32_t tier = 0; tier <= 4; ++tier)
    {
        auto* row = static_cast<TapTierVariant*>(corvane::NewObject(corvane::ClassOf<TapTierVariant>()));
        row->Tier = tier;
        row->Target = Node(("Tier " + std::to_string(tier)).c_str(), host);
        targets.push_back(row->Target);
        switcher->variants->Add(row);
    }
    const double stageValue = Progression::GetLevelValue(1);
    // Tiers run against the strength: 0.05 of the stage value gives tier 1, and the stronger 0.5
    // gives tier 0.
    m_Upgrade->set_Damage(stageValue * 0.05);
    host->SetActive(true);
    EXPECT_EQ(switcher->currentTier, 1);
    for (int32_t tier = 0; tier <= 4; ++tier)
        EXPECT_EQ(targets[static_cast<size_t>(tier)]->get_activeSelf(), tier == 1) << tier;

    m_Upgrade->set_Damage(stageValue * 0.5);
    TapUpgrade::DamageSteady->Invoke();
    EXPECT_EQ(switcher->currentTier, 0);
    EXPECT_TRUE(targets[0]->get_activeSelf());
    EXPECT_FALSE(targets[1]->get_activeSelf());

    // The damage changes without a steady event: the next stage play taking its location shows it.
    m_Upgrade->set_Damage(stageValue * 0.05);
    StagePlay::LocationAttached->Invoke(nullptr);
    EXPECT_EQ(switcher->currentTier, 1) << "a stage play taking its location refreshes the tier";
    EXPECT_TRUE(targets[1]->get_activeSelf());
    host->SetActive(false);
    // The switcher was the one listener here, so the delegate becomes null. LocationAttached is
    // searched for this switcher instead, which also holds if others listen to it.
    EXPECT_EQ(TapUpgrade::DamageSteady, nullptr) << "a disabled switcher stops listening";
    EXPECT_FALSE(kestrum::test::HasListener(StagePlay::LocationAttached, switcher));
}

// The bar's tweener on its own.
class SliderTweenerTest : public TapUpgradePanelTest
{
protected:
    Slider* m_Bar = nullptr;
    void SetUp() override
    {
        TapUpgradePanelTest::SetUp();
        // The panel would set its bar on its first update.
        m_Panel->set_enabled(false);
        m_Bar = m_Panel->progressBar;
    }
    // Looked up on the slider's own object, since TweenTo is given just the slider and returns no
    // tweener to the test.
    SliderTweener* Tweener() { return m_Bar->get_gameObject()->GetComponent<SliderTweener>(); }
};

TEST_F(SliderTweenerTest, AnEmptyWindowIsFullAndAnInactiveSliderIsSetWithoutTheCallback)
{
    // The last four values are target, window start, window end and seconds. The window 7..7 has
    // no length to divide by, so the bar is set to full and the completion is reported at once.
    SliderTweener::TweenTo(m_Bar, nullptr, DoneProbe::New("empty"), 4.0f, 7.0f, 7.0f, 0.0f);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 1.0f);
    EXPECT_THAT(DoneProbe::s_Heard, ElementsAre("empty"));

    m_Bar->get_gameObject()->SetActive(false);
    SliderTweener::TweenTo(m_Bar, nullptr, DoneProbe::New("inactive"), 1.0f, 0.0f, 4.0f, 0.5f);
    // 1 in the window 0..4 is 0.25, set without waiting. The frames below outlast the 0.5 s, so a
    // delayed callback would be heard.
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.25f);
    Frame();
    Frame();
    Frame();
    EXPECT_THAT(DoneProbe::s_Heard, ElementsAre("empty"));
}

TEST_F(SliderTweenerTest, ATweenFollowsItsCurveAndCallsBackOnceAfterItsTime)
{
    auto* keys = corvane::Array<KestrumEngine::Keyframe>::New(2);
    (*keys)[0] = KestrumEngine::Keyframe{0.0f, 0.0f, 0.0f, 0.0f};
    (*keys)[1] = KestrumEngine::Keyframe{1.0f, 1.0f, 0.0f, 0.0f};
    KestrumEngine::AnimationCurve* easeInOut = KestrumEngine::AnimationCurve::New(keys);
    Frame(); // the frame time is 0.25 s from here on
    SliderTweener::TweenTo(m_Bar, easeInOut, DoneProbe::New("done"), 1.0f, 0.0f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.0f);
    Frame();
    // The cubic between two flat keys gives 3 * 0.25 - 2 * 0.125 = 0.5 at half its time.
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.5f) << "the flat-tangent curve is 0.5 half way";
    Frame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 1.0f);
    EXPECT_THAT(DoneProbe::s_Heard, IsEmpty());
    Frame();
    // One frame more than the callback needs, so a second report would show up in the list.
    Frame();
    EXPECT_THAT(DoneProbe::s_Heard, ElementsAre("done"));
}

TEST_F(SliderTweenerTest, ACurveWithoutKeysMovesEvenlyAsNoCurveDoes)
{
    KestrumEngine::AnimationCurve* empty =
        KestrumEngine::AnimationCurve::New(corvane::Array<KestrumEngine::Keyframe>::New(0));
    Frame();
    // A curve with no keys has no value to follow, so the tween moves by time alone: 0.25 s of 1 s
    // is a quarter. A null callback is accepted too.
    SliderTweener::TweenTo(m_Bar, empty, nullptr, 1.0f, 0.0f, 1.0f, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.25f);
    Frame();
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.5f);
}

TEST_F(SliderTweenerTest, ASecondTweenCompletesAnInterruptedTweenToFullOnly)
{
    // A first tween bound for full is reported when the second one interrupts it, so a promotion
    // waiting on a full bar is not lost. One bound for 0.5 is dropped without a report.
    const struct
    {
        float firstTarget;
        std::vector<std::string> heardAtOnce;
    } cases[] = {{1.0f, {"first"}}, {0.5f, {}}};
    for (const auto& row : cases)
    {
        DoneProbe::s_Heard.clear();
        m_Bar->set_value(0.0f);
        SliderTweener::TweenTo(m_Bar, nullptr, DoneProbe::New("first"), row.firstTarget, 0.0f, 1.0f, 0.5f);
        SliderTweener::TweenTo(m_Bar, nullptr, DoneProbe::New("second"), 0.2f, 0.0f, 1.0f, 0.5f);
        EXPECT_EQ(DoneProbe::s_Heard, row.heardAtOnce) << "first target " << row.firstTarget;
        // Four frames are 1 s, twice the length of either tween, so both would have reported by
        // then if they still could.
        for (int i = 0; i < 4; ++i)
            Frame();
        std::vector<std::string> all = row.heardAtOnce;
        all.push_back("second");
        EXPECT_EQ(DoneProbe::s_Heard, all) << "the interrupted tween never reports again";
    }
}

TEST_F(SliderTweenerTest, DisablingDuringATweenLeavesTheSliderAtItsTarget)
{
    m_Bar->set_value(0.0f);
    // The target is 3 / 4 = 0.75. After one of the two frames it needs, the bar is still below
    // that.
    SliderTweener::TweenTo(m_Bar, nullptr, DoneProbe::New("cut"), 3.0f, 0.0f, 4.0f, 0.5f);
    Frame();
    EXPECT_LT(m_Bar->get_value(), 0.75f);
    // Cutting the tween short jumps the bar to the target but does not count as completion, so the
    // callback is never heard.
    Tweener()->set_enabled(false);
    EXPECT_FLOAT_EQ(m_Bar->get_value(), 0.75f);
    Frame();
    Frame();
    EXPECT_THAT(DoneProbe::s_Heard, IsEmpty());
}
}
