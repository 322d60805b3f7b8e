/*
 * Checks the time and number formatting, then the labels that each show one figure of the player's
 * progress. The two plain tests feed tables of inputs to the static formatters. The fixture tests
 * install a PlayerProgress as the running game, write values into its models, build a label on an
 * inactive object, set that label's own fields and only then activate it for a frame. What they
 * compare is the text left in the label's two Text components. Models and fields have to be filled
 * before the label starts, because the start is what writes the text.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/StatLabels.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace stat_labels_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A null string turns into "(none)", so a text that was not produced shows up as a readable
// mismatch in the comparison instead of a null dereference.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(none)";
}

TEST(TimeFormatPercent, PercentagesMultipliersAndTheShortFormOfHugeOnes)
{
    // FormatPercent rounds to whole percents but keeps up to two decimals below one percent:
    // 0.00123 gives 0.12%. Halves go to the even neighbour, so 12.5 becomes 12 and 13.5 becomes
    // 14. FormatPercentPlain keeps one decimal throughout, which turns the same 0.00123 into 0.1%.
    const struct
    {
        float x;
        const char* percent;
        const char* plain;
    } cases[] = {
        {0.004f, "0.4%", "0.4%"}, {0.125f, "12%", "12.5%"}, {0.135f, "14%", "13.5%"},
        {0.0f, "0%", "0%"},       {-0.5f, "-50%", "-50%"},  {0.00123f, "0.12%", "0.1%"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Utf8(TimeFormat::FormatPercent(c.x)), c.percent) << c.x;
        EXPECT_EQ(Utf8(TimeFormat::FormatPercentPlain(c.x)), c.plain) << c.x;
    }
    // 200000 times 100 is 2e7 percent, large enough for both percent functions to switch to the
    // short number form. The expected text is built with the same formatter and format constant,
    // so the test pins the switch and the trailing sign, not the digits.
    const std::string huge = Utf8(NumberFormat::FormatShort(Str(TimeFormat::kShortFormat), 2e7)) + "%";
    EXPECT_EQ(Utf8(TimeFormat::FormatPercent(200000.0f)), huge);
    EXPECT_EQ(Utf8(TimeFormat::FormatPercentPlain(200000.0f)), huge);
    EXPECT_EQ(Utf8(TimeFormat::FormatMultiplier(2.5f)), "x2.5");
    EXPECT_EQ(Utf8(TimeFormat::FormatMultiplier(3.0f)), "x3");
}

TEST(TimeFormatUnits, NonZeroUnitsDownToTheLastUnitAndAtLeastZeroOfIt)
{
    kestrum::test::UseShortTimeLabels();
    // The last unit runs from 0 for days to 3 for seconds, and parts caps how many units are
    // written. 93784 s is 1d 2h 3m 4s: last unit 2 drops the seconds, and two parts stop after the
    // hours. Units of zero are skipped (86700 s is 1d 5m), and remainders are cut, not rounded, so
    // 23 hours counted in days is 0d. A negative span gives zero of the last unit, and zero parts
    // still writes one unit.
    const struct
    {
        double seconds;
        int32_t last;
        int32_t parts;
        const char* text;
    } cases[] = {
        {93784.0, 2, 3, "1d 2h 3m"}, {59.0, 2, 3, "0m"},    {10800.0, 2, 3, "3h"},      {86700.0, 2, 3, "1d 5m"},
        {93784.0, 3, 2, "1d 2h"},    {0.0, 3, 3, "0s"},     {0.0, 1, 3, "0h"},          {82800.0, 0, 3, "0d"},
        {-30.0, 2, 3, "0m"},         {93784.0, 2, 0, "1d"}, {3725.0, 3, 4, "1h 2m 5s"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s, last unit " << c.last << ", " << c.parts << " parts");
        EXPECT_EQ(Utf8(TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(c.seconds), c.last, c.parts, false)),
                  c.text);
    }
}

class StatLabelsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        // The stores handed to PlayerProgress::New belong to the base fixture, so its set-up comes
        // first. The progress becomes the running game last, when the game data is already
        // installed.
        ScreenFixture::SetUp();
        kestrum::test::ForgetLocalization();
        kestrum::test::UseShortTimeLabels();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(12);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // Taken down in reverse: the running game lets go of the progress before the game data is
        // freed, and the base fixture goes last.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }

    template<class Label>
    Label* NewLabel(const char* key)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Label")));
        host->AddComponent<KestrumEngine::RectTransform>();
        // Switched off before the label is added, so the label does not start yet. The caller can
        // still set an id, kind or key, and StartLabel then switches the host on.
        host->SetActive(false);
        auto* label = host->AddComponent<Label>();
        label->labelKey = Str(key);
        label->labelText = TextUnder(host, "Label Text");
        label->valueText = TextUnder(host, "Value Text");
        return label;
    }
    static Text* TextUnder(GameObject* parent, const char* name)
    {
        GameObject* part = GameObject::New(Str(name));
        part->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        part->AddComponent<KestrumEngine::CanvasRenderer>();
        return part->AddComponent<Text>();
    }
    // Starts the label as its scene would, in the next frame.
    void StartLabel(ProgressValueLabel* label)
    {
        label->get_gameObject()->SetActive(true);
        Frame();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(StatLabelsTest, AStatShowsItsBonusAsAPercentageOrItselfAsAMultiplier)
{
    // As a percentage the label shows the part above 1: 1.25 gives 25%, and 0.8 is held at 0%
    // instead of going to -20%. As a multiplier the value is shown as it is, so 0.8 stays x0.8.
    // The plain flag keeps the decimal: 1.125 gives 12.5%, where the rounding form would give 12%.
    const struct
    {
        float value;
        bool asPercent;
        bool plain;
        const char* shown;
    } cases[] = {
        {0.8f, true, false, "0%"},    {1.25f, true, false, "25%"},  {1.125f, true, true, "12.5%"},
        {2.5f, false, false, "x2.5"}, {0.8f, false, false, "x0.8"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.value << (c.asPercent ? " as a percentage" : ""));
        // The same id is written again for each case, so a label must read the newest entry. With
        // 1.0 as the third argument, the stat comes out as c.value itself.
        m_Progress->get_Stats()->SetEntry(StatEntry::New(4, c.value, 1.0f, false));
        auto* label = NewLabel<StatValueLabel>("stat.damage");
        label->statId = 4;
        label->asPercent = c.asPercent;
        label->plainPercent = c.plain;
        StartLabel(label);
        EXPECT_EQ(Utf8(label->labelText->get_text()), "stat.damage");
        EXPECT_EQ(Utf8(label->valueText->get_text()), c.shown);
    }
}

TEST_F(StatLabelsTest, AnEntryLabelANamedValueAndTheHighestStage)
{
    // 4.0 and 1.5 differ on purpose: x1.5 can come only from the third argument, neither from 4
    // nor from a product of 6.
    m_Progress->get_Stats()->SetEntry(StatEntry::New(9, 4.0f, 1.5f, false));
    auto* entry = NewLabel<StatEntryLabel>("stat.entry");
    entry->entryId = 9;
    StartLabel(entry);
    EXPECT_EQ(Utf8(entry->valueText->get_text()), "x1.5") << "the entry's own value, not the combined one";

    auto* named = NewLabel<NamedValueLabel>("named.label");
    named->valueKey = Str("chests");
    StartLabel(named);
    EXPECT_EQ(Utf8(named->valueText->get_text()), "0") << "a value never set";
    m_Progress->get_NamedFlags()->SetFlag(Str("chests"), 7);
    // This label has already started, so the test asks for the rewrite directly instead of
    // starting it a second time.
    named->Refresh();
    EXPECT_EQ(Utf8(named->valueText->get_text()), "7");

    m_Progress->get_StageProgress()->highestStage = 11;
    auto* stage = NewLabel<StageNumberLabel>("stage.label");
    StartLabel(stage);
    EXPECT_EQ(Utf8(stage->valueText->get_text()), "11");
    EXPECT_EQ(Utf8(stage->labelText->get_text()), "stage.label");
}

TEST_F(StatLabelsTest, ASummaryLabelWritesTheFigureOfItsKindIntoItsFormat)
{
    // Two coin types: base coins and thousands.
    auto* coinTable = KestrumEngine::ScriptableObject::CreateInstance<CoinTypeTable>();
    coinTable->types = corvane::Array<CoinType*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* type = static_cast<CoinType*>(corvane::NewObject(corvane::ClassOf<CoinType>()));
        // Exponents 0 and 3. An amount of 4200 reaches the thousands, which is why the expected
        // earned text below is formatted by the second type.
        type->exponent = 3 * i;
        type->nameKey = Str(i == 0 ? "coin.copper" : "coin.silver");
        (*coinTable->types)[static_cast<size_t>(i)] = type;
    }
    CoinTypes::table = coinTable;
    m_Progress->get_StageProgress()->highestStage = 11;
    KeyedCountsModel* counts = m_Progress->get_KeyedCounts();
    // Each count is 100 plus its key, so the shown number tells which key a kind reads: kind 2
    // shows 101 and reads key 1, kind 13 shows 115 and reads key 15.
    for (const int32_t key : {0, 1, 2, 3, 4, 15})
        counts->Set(key, 100 + key);
    PlayerStatistics* statistics = m_Progress->get_TimedState();
    // 3725 s is 1h 2m 5s. Kind 4 stops at minutes and shows 1h 2m.
    statistics->AddPlaySeconds(3725.0);
    statistics->EarnedKind1 = 2500.0;
    statistics->EarnedMain = 4200.0;
    m_Progress->get_TapModel()->get_TapUpgrade()->set_Damage(1500.0);
    // No coin type has exponent 5. Kind 15 has to settle on the type with exponent 3 and show its
    // name, coin.silver.
    m_Progress->get_Wallet()->get_Coins()->tier = 5;
    const std::string shortOf2500 = Utf8(NumberFormat::FormatShort(Str(ProgressSummaryLabel::kShortFormat), 2500.0));
    const std::string shortOf1500 = Utf8(NumberFormat::FormatShort(Str(ProgressSummaryLabel::kShortFormat), 1500.0));
    const std::string earned = Utf8((*coinTable->types)[1]->Format(true, 4200.0));

    // A format with a placeholder wraps the figure, so a count of 100 in "Runs: {0}" reads "Runs:
    // 100". Kind 5 yields no figure, and its placeholder simply vanishes: "Got !".
    const struct
    {
        int32_t kind;
        const char* formatKey;
        std::string shown;
    } cases[] = {
        {1, "", "11"},
        {2, "", "101"},
        {3, "", "102"},
        {4, "", "1h 2m"},
        {5, "Got {0}!", "Got !"},
        {0, "", ""},
        {19, "", ""},
        {6, "", "103"},
        {7, "", "104"},
        {8, "Runs: {0}", "Runs: 100"},
        {10, "", shortOf1500},
        {13, "", "115"},
        {15, "", "coin.silver"},
        {16, "", earned},
        {17, "", shortOf2500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        auto* label = NewLabel<ProgressSummaryLabel>("summary.label");
        label->kind = c.kind;
        label->formatKey = Str(c.formatKey);
        StartLabel(label);
        EXPECT_EQ(Utf8(label->valueText->get_text()), c.shown);
        EXPECT_EQ(Utf8(label->labelText->get_text()), "summary.label");
    }
    // The table is a static that outlives the test, and TearDown does not reset it. The checks in
    // the loop are EXPECTs, so a mismatch there still reaches this line.
    CoinTypes::table = nullptr;
}
}
