/*
 * Checks how the banner rates, names and badges a boss, along with the difficulty table behind the
 * rating. The banner divides the boss's health per second by the player's damage per second, picks
 * a row of the table by that ratio, and takes the label text and colour from the row. The stage
 * badge depends instead on the current stage in the player's progress. The fixture installs the
 * configuration, progress, ratings and texts as shared game state before it builds the banner, and
 * each test makes its own bosses through NewBoss.
 */
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/DifficultyTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/SceneFlow/EncounterBanner.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/DifficultyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace encounter_banner_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Maps null to an empty string, so a missing text shows up as a failed comparison instead of a
// null dereference. A test that must tell null from empty cannot use it.
std::string Utf8(corvane::String* text)
{
    return text == nullptr ? std::string() : text->ToUtf8();
}

// A running game with a configuration of three ratings, a language table and a banner whose
// parts are all set.
class EncounterBannerTest : public kestrum::test::GameFixture
{
protected:
    // The game data is installed first, then the progress is made and set as the running one, and
    // the ratings and texts follow, since the banner reads them all when it shows an encounter.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_Installed->values->rows)[StageValuesModel::kThresholdRow]->value = 4.5;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);

        m_Ratings = std::make_unique<kestrum::test::InstalledDifficultyTable>();
        // The first number is the highest ratio a row holds, and rows go in ascending order
        // because the first fitting row wins. The third is the red part of its colour, different
        // in each row so that a test can tell from the colour which row was used.
        m_Ratings->AddRow(0.5f, "difficulty.easy", 0.1f, 0);
        m_Ratings->AddRow(2.0f, "difficulty.hard", 0.2f, 1);
        m_Ratings->AddRow(10.0f, "difficulty.fierce", 0.3f, 2);
        m_Table = m_Ratings->table;

        auto* texts = Localization::Texts::New();
        texts->Add(Str("boss.difficulty"), Str("Difficulty: {0}"));
        texts->Add(Str("difficulty.easy"), Str("Easy"));
        texts->Add(Str("difficulty.hard"), Str("Hard"));
        texts->Add(Str("difficulty.fierce"), Str("Fierce"));
        texts->Add(Str("stage.meadow"), Str("Meadow King"));
        texts->Add(Str("boss.a"), Str("Old Root"));
        texts->Add(Str("boss.b"), Str("Mossback"));
        kestrum::test::UseLocalizedTexts(texts);

        m_Host = GameObject::New(Str("Banner"));
        m_Banner = m_Host->AddComponent<EncounterBanner>();
        m_Banner->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        m_Banner->nameLabel = GameObject::New(Str("Name"))->AddComponent<::Text>();
        m_Banner->difficultyLabel = GameObject::New(Str("Difficulty"))->AddComponent<::Text>();
        m_Banner->difficultyGraphic = GameObject::New(Str("Rating"))->AddComponent<KestrumEngine::UI::Image>();
        m_Banner->stageBadge = GameObject::New(Str("Badge"));
        m_Banner->stageLabel = GameObject::New(Str("Badge Label"))->AddComponent<::Text>();
        // A marker text: if it is still there after a call, the banner did not write the label.
        m_Banner->stageLabel->set_text(Str("old"));
    }
    void TearDown() override
    {
        // The parts are separate objects, not children of the host, so each is destroyed by
        // itself. The braced list is evaluated in full before the loop starts, so the objects are
        // looked up through m_Banner while it still exists, although the host that owns it goes
        // first. Tests must leave these banner fields set.
        for (KestrumEngine::Object* made :
             {static_cast<KestrumEngine::Object*>(m_Host),
              static_cast<KestrumEngine::Object*>(m_Banner->nameLabel->get_gameObject()),
              static_cast<KestrumEngine::Object*>(m_Banner->difficultyLabel->get_gameObject()),
              static_cast<KestrumEngine::Object*>(m_Banner->difficultyGraphic->get_gameObject()),
              static_cast<KestrumEngine::Object*>(m_Banner->stageBadge),
              static_cast<KestrumEngine::Object*>(m_Banner->stageLabel->get_gameObject())})
            KestrumEngine::Object::DestroyImmediate(made);
        kestrum::test::ForgetLocalization();
        m_Ratings.reset();
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // A boss of the health and time limit, made for a stage row of the name key.
    Encounter* NewBoss(const char* nameKey, double health, double seconds)
    {
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        // The boss's own texts, from which the banner takes a name when the stage row has no
        // usable name key.
        definition->textKeys = corvane::Array<corvane::String*>::New(2);
        (*definition->textKeys)[0] = Str("boss.a");
        (*definition->textKeys)[1] = Str("boss.b");
        auto* stage = static_cast<StageRow*>(corvane::NewObject(corvane::ClassOf<StageRow>()));
        // Null stays null and "" becomes a real empty string, so both forms of a missing key can
        // be tested.
        stage->nameKey = nameKey == nullptr ? nullptr : Str(nameKey);
        Encounter* boss = Encounter::New(definition, stage, 1, true, nullptr, false, 0, health, 1.0, 0.0);
        // Health divided by this limit is the damage per second the boss demands, which is the
        // figure that gets rated.
        boss->timeLimit = seconds;
        return boss;
    }
    void GoToStage(int32_t number) { m_Progress->get_StageProgress()->currentStage = number; }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    std::unique_ptr<kestrum::test::InstalledDifficultyTable> m_Ratings;
    DifficultyTable* m_Table = nullptr;
    GameObject* m_Host = nullptr;
    EncounterBanner* m_Banner = nullptr;
};

TEST_F(EncounterBannerTest, TheRatingIsTheFirstRowHoldingTheRatioOrTheLast)
{
    // Each limit is inclusive: 2.0 / 4.0 is 0.5 and still easy, while 2.1 / 4.0 is 0.525 and hard;
    // 8.0 / 4.0 is exactly 2 and still hard. Ratios of 20 and 22.5 lie above the highest limit,
    // 10, and fall to the last row. With zero damage the ratio is infinite, or not a number for 0
    // / 0; no row holds either, so the last one answers again.
    const struct
    {
        double health;
        double damage;
        const char* key;
    } cases[] = {{1.0, 4.0, "difficulty.easy"},   {2.0, 4.0, "difficulty.easy"},    {2.1, 4.0, "difficulty.hard"},
                 {8.0, 4.0, "difficulty.hard"},   {80.0, 4.0, "difficulty.fierce"}, {90.0, 4.0, "difficulty.fierce"},
                 {1.0, 0.0, "difficulty.fierce"}, {0.0, 0.0, "difficulty.fierce"}};
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(m_Table->EntryFor(c.health, c.damage)->nameKey), c.key) << c.health << " / " << c.damage;
    // A table without rows has no last row to fall back on and answers null, so callers must
    // expect that.
    auto* empty = static_cast<DifficultyTable*>(corvane::NewObject(corvane::ClassOf<DifficultyTable>()));
    EXPECT_EQ(empty->EntryFor(1.0, 1.0), nullptr);
}

TEST_F(EncounterBannerTest, WithNoHeroesTheBossIsRatedAgainstTwentyTaps)
{
    // The twenty taps stand in only while the heroes deal no damage, so that precondition is
    // asserted first.
    ASSERT_EQ(m_Progress->get_Heroes()->GetTotalDamage(), 0.0);
    m_Progress->get_TapModel()->get_TapUpgrade()->damage = 3.0;
    const double taps = 20.0 * m_Progress->get_TapModel()->get_Damage();
    ASSERT_EQ(taps, 60.0);
    EXPECT_EQ(DifficultyTable::PlayerDamagePerSecond(), taps);
    // Health per second of 1.5 and 2.5 times twenty taps: hard, then fierce.
    const struct
    {
        double factor;
        const char* text;
        float red;
    } cases[] = {{0.4, "Difficulty: Easy", 0.1f}, {1.5, "Difficulty: Hard", 0.2f}, {2.5, "Difficulty: Fierce", 0.3f}};
    for (const auto& c : cases)
    {
        // With taps at 60, a factor of 0.4 gives 0.4 * 60 * 30 = 720 health, or 24 a second over
        // 30 seconds, and 24 / 60 is 0.4 again: easy. Factors 1.5 and 2.5 give 90 and 150 a
        // second. None lies on a limit, so rounding cannot change the row.
        m_Banner->ShowEncounter(NewBoss("stage.meadow", c.factor * taps * 30.0, 30.0));
        EXPECT_EQ(Utf8(m_Banner->difficultyLabel->get_text()), c.text);
        EXPECT_FLOAT_EQ(m_Banner->difficultyLabel->get_color().r, c.red);
        EXPECT_FLOAT_EQ(m_Banner->difficultyGraphic->get_color().r, c.red);
    }
    EXPECT_EQ(Utf8(m_Banner->nameLabel->get_text()), "Meadow King");
}

TEST_F(EncounterBannerTest, AnEmptyNameKeyShowsOneOfTheBossesOwnTexts)
{
    // The name is picked at random, so the texts are gathered over 40 showings, half with an empty
    // key and half with a null one. If both texts are equally likely, the chance of never seeing
    // one of them is about 2 in 10^12. The exact set comparison also catches a blank name.
    std::set<std::string> shown;
    for (int i = 0; i < 40; ++i)
    {
        m_Banner->ShowEncounter(NewBoss(i % 2 == 0 ? "" : nullptr, 10.0, 30.0));
        shown.insert(Utf8(m_Banner->nameLabel->get_text()));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Old Root", "Mossback"}));
}

TEST_F(EncounterBannerTest, TheStageBadgeShowsTheGrowthStepFromTheThresholdStageOn)
{
    const struct
    {
        int32_t stage;
        bool shown;
    } stages[] = {{3, false}, {4, true}, {12, true}}; // 4.5 rounds half to even: 4
    for (const auto& s : stages)
    {
        SCOPED_TRACE(s.stage);
        GoToStage(s.stage);
        // Put back on each pass, because an earlier stage may have filled the label.
        m_Banner->stageLabel->set_text(Str("old"));
        m_Banner->ShowEncounter(NewBoss("stage.meadow", 10.0, 30.0));
        EXPECT_EQ(m_Banner->stageBadge->get_activeSelf(), s.shown);
        // The expected text comes from the game's own growth step and formatter, so this checks
        // which stage and format the banner uses, not the arithmetic behind them.
        const std::string expected = s.shown
                                         ? Utf8(NumberFormat::FormatShort(Str(NumberFormat::kDecimalsFormat),
                                                                          Progression::GetRepeatedGrowthStep(s.stage)))
                                         : "old";
        EXPECT_EQ(Utf8(m_Banner->stageLabel->get_text()), expected) << "below the threshold the label keeps its text";
    }
}

TEST_F(EncounterBannerTest, NothingForNoEncounterAndANullReferenceErrorWithoutAStageContext)
{
    m_Banner->nameLabel->set_text(Str("before"));
    m_Banner->ShowEncounter(nullptr);
    Encounter* boss = NewBoss("stage.meadow", 10.0, 30.0);
    boss->context = nullptr;
    EXPECT_THROW(m_Banner->ShowEncounter(boss), corvane::ScriptThrow);
    // The context field accepts a definition as well as a stage row, so a non-null value of the
    // wrong type must fail just as null does.
    boss->context = boss->definition;
    EXPECT_THROW(m_Banner->ShowEncounter(boss), corvane::ScriptThrow) << "a context that is no stage row";
    EXPECT_EQ(Utf8(m_Banner->nameLabel->get_text()), "before") << "the banner is not filled";

    // Both are cleared: with the table still cached, get_Table could answer without looking for
    // the configuration.
    GameConfig::instance = nullptr;
    DifficultyTable::cached = nullptr;
    EXPECT_THROW(DifficultyTable::get_Table(), corvane::ScriptThrow) << "no configuration";

    auto* warning = m_Host->AddComponent<BossWarning>();
    EXPECT_THROW(warning->Fire(), corvane::ScriptThrow) << "no animator";
    warning->animator = m_Banner->animator;
    // Passes if nothing is thrown once an animator is set.
    warning->Fire();
}
}
