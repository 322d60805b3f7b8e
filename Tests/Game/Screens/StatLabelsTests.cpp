/*
 * Checks how numbers become percentages and multipliers, first through TimeFormat directly and
 * then through the labels that show stats, named values and the highest stage. The label tests
 * store a value in the running progress, build an inactive label with its two texts, set what it
 * should look up and only then start it. Starting takes one frame, after which the texts are
 * compared. A label already running is updated through Refresh.
 */
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Presentation/Localization.h"
#include "Game/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Screens/StatLabels.h"
#include "Game/Screens/TimeFormat.h"
#include "Game/Stats/PlayerStats.h"
#include "Game/Stats/StatEntry.h"
#include "Game/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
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

std::string Utf8(corvane::String* text)
{
    // Null becomes a readable word, so a missing text fails the comparison instead of crashing the
    // test.
    return text != nullptr ? text->ToUtf8() : "(none)";
}

TEST(TimeFormatPercent, PercentagesMultipliersAndTheShortFormOfHugeOnes)
{
    // FormatPercent rounds to whole percents with halves going to the even number, so 12.5 gives
    // 12% while 13.5 gives 14%. Below one percent it keeps up to two decimals: 0.00123 is 0.123
    // percent and reads 0.12%. The plain form keeps at most one decimal at any of these sizes,
    // giving 12.5% and 0.1%.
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
    // 200000 is 2e7 percent. The expected text is built with the same short formatter, so this
    // checks that huge values are handed over to it, not which digits it prints.
    const std::string huge = Utf8(NumberFormat::FormatShort(Str(TimeFormat::kShortFormat), 2e7)) + "%";
    EXPECT_EQ(Utf8(TimeFormat::FormatPercent(200000.0f)), huge);
    EXPECT_EQ(Utf8(TimeFormat::FormatPercentPlain(200000.0f)), huge);
    EXPECT_EQ(Utf8(TimeFormat::FormatMultiplier(2.5f)), "x2.5");
    EXPECT_EQ(Utf8(TimeFormat::FormatMultiplier(3.0f)), "x3");
}

class StatLabelsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The tests expect a label to show its key unchanged, so localization left from earlier
        // tests must not supply a text for it.
        kestrum::test::ForgetLocalization();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(12);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // The running progress is cleared before the game data it was built on is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        ScreenFixture::TearDown();
    }

    // Returns the label still inactive, so the caller can set the fields of its own label type
    // before StartLabel. Activating it here would start it without knowing which value to show.
    template<class Label>
    Label* NewLabel(const char* key)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Label")));
        host->AddComponent<KestrumEngine::RectTransform>();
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
    // As a percentage the label shows the value minus one, so 1.25 reads 25%. 0.8 would be -20%
    // but is held at 0%; that floor is the label's own, since FormatPercent does print negative
    // values. As a multiplier the value is shown unchanged, even below one.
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
        // Each row stores id 4 again, and the new entry has to replace the one before it.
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
    // The two values differ on purpose: a label that showed 4, or the product 6, would fail the
    // check for x1.5.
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
    // The label is already running and no frame follows, so Refresh alone has to bring in the new
    // value.
    named->Refresh();
    EXPECT_EQ(Utf8(named->valueText->get_text()), "7");

    // Set before the label is built and started, so the number must be picked up on starting,
    // without a Refresh.
    m_Progress->get_StageProgress()->highestStage = 11;
    auto* stage = NewLabel<StageNumberLabel>("stage.label");
    StartLabel(stage);
    EXPECT_EQ(Utf8(stage->valueText->get_text()), "11");
    EXPECT_EQ(Utf8(stage->labelText->get_text()), "stage.label");
}
}
