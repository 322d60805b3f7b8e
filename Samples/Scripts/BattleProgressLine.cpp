/*
 * Prints a periodic progress line put together from three readers, for the stage, the enemy's
 * health and the coins. Each reader checks the objects it goes through and gives the placeholder
 * when one is absent, so the line has the same four parts at any point of the run, loading
 * included. Nothing is stored between lines; all values are read afresh in the frame that prints
 * them.
 */
#include "Samples/Scripts/BattleProgressLine.h"

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
namespace battle_progress_line
{
// The game's short number form, shared by the health and the coins so that both read alike.
std::string Shown(double x)
{
    return NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), x)->ToUtf8();
}

std::string Stage()
{
    // The session is tested before the progress is touched, because the progress is used below
    // without a test of its own.
    if (Game::get_Session() == nullptr)
        return BattleProgressLine::kMissing;
    StageProgressModel* stages = Game::get_Progress()->get_StageProgress();
    StageRef* stage = stages != nullptr ? stages->get_CurrentStage() : nullptr;
    return stage != nullptr ? std::to_string(stage->get_Number()) : BattleProgressLine::kMissing;
}

// The encounter the taps go to: the active content's, else its stage play's. Never makes the
// active content, which listens to the game once made.
std::string EnemyHealth()
{
    // Reads the instance field directly, so looking at it creates nothing; before the game has
    // made one, the line shows the placeholder.
    ActiveContent* content = ActiveContent::instance;
    if (content == nullptr)
        return BattleProgressLine::kMissing;
    // The content's own encounter wins; the play's is asked for only when there is none.
    Encounter* encounter = content->Query();
    if (encounter == nullptr && content->get_CurrentPlay() != nullptr)
        encounter = content->get_CurrentPlay()->GetEncounter(nullptr);
    if (encounter == nullptr)
        return BattleProgressLine::kMissing;
    return Shown(encounter->get_RemainingHealth()) + " of " + Shown(encounter->get_TotalHealth());
}

// The wallet's coins in the HUD's form (the current coin type's units, else the short number form):
// a label can be hidden or still counting up, the wallet is what the player holds.
std::string Coins()
{
    // The order of the tests matters: the wallet is looked up only once a session exists.
    if (Game::get_Session() == nullptr || Game::get_Progress()->get_Wallet() == nullptr)
        return BattleProgressLine::kMissing;
    const double coins = Game::get_Progress()->get_Wallet()->get_Coins()->get_Amount();
    // Without a current coin type the amount falls back to the short form, so the coins are still
    // shown.
    CoinType* type = CoinTypes::GetCurrent(CoinTypes::get_Table());
    return type != nullptr ? type->Format(true, coins)->ToUtf8() : Shown(coins);
}
}

void BattleProgressLine::Awake()
{
    // Lets one object report across scene changes, so the scene that holds it need not stay
    // loaded.
    KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void BattleProgressLine::Update()
{
    const int32_t frame = KestrumEngine::Time::get_frameCount();
    // Prints on frames 60, 120, 180 and so on: 120 % 60 is 0, 121 % 60 is 1. Frame 0 would also
    // divide evenly, so it is ruled out by the first test.
    if (frame <= 0 || frame % kFramesPerLine != 0)
        return;
    const std::string line = "Progress: frame " + std::to_string(frame) + ", stage " + battle_progress_line::Stage() +
                             ", enemy health " + battle_progress_line::EnemyHealth() + ", coins " +
                             battle_progress_line::Coins();
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::BattleProgressLine, SamplesAssembly, "Showcase", "BattleProgressLine",
                     corvane::kClassPublic, CORVANE_METHOD(Awake), CORVANE_METHOD(Update))
