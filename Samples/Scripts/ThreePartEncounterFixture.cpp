/*
 * Builds a three-part encounter in code, runs it as the single encounter of a stage run, and logs
 * what taps do to it. Start connects the handlers before the run begins. Tap events add up damage
 * during a frame, and LateUpdate sets that sum against the change in health, then checks the
 * wallet's coins. Defeats are logged straight from their event. OnDestroy disconnects the handlers
 * and ends the run.
 */
#include "Samples/Scripts/ThreePartEncounterFixture.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Transform.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace three_part_encounter_fixture
{
constexpr int32_t kPartCount = 3;

// Seventeen digits: the logged numbers read back as the very doubles the encounter used.
std::string Exact(double value)
{
    // Room for the longest result: sign, seventeen digits, point and exponent take 24 characters.
    // A value of 0.1 prints as 0.10000000000000001.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void Log(const std::string& line)
{
    // The prefix differs from the class name, so search the log for "EncounterProbe".
    KestrumEngine::Debug::Log(corvane::String::New(("EncounterProbe: " + line).c_str()));
}

double WalletCoins()
{
    return corvane::Required(corvane::Required(corvane::Required(Game::get_Progress()).get_Wallet()).get_Coins())
        .get_Amount();
}
}

using three_part_encounter_fixture::Exact;
using three_part_encounter_fixture::Log;

void ThreePartEncounterFixture::Start()
{
    // The definition is made in memory and gets just its part count here; health and reward go to
    // the encounter directly from the component's fields.
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = three_part_encounter_fixture::kPartCount;
    encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, health, reward, 0.0);
    encounter->Attach(anchor);
    encounter->Reset(anchor);
    std::string parts = "parts";
    // Read after Attach and Reset, so the line shows the health each part has when the encounter
    // is ready to fight.
    for (EncounterPart* part : *encounter->parts)
        parts += " " + Exact(part->health);
    Log(parts);

    // The methods are looked up by name with one parameter. Connecting before Begin means no tap
    // or defeat of this run goes unheard.
    tapHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "OnTapDamage", 1);
    EventSubscription::Connect(TapModel::TapDamage, tapHandler);
    defeatedHandler = EventSubscription::HandlerOf(corvane::ClassOf<EncounterEvent>(), this, "OnDefeated", 1);
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);

    auto* encounters = StageRun::EncounterArray::New(1);
    (*encounters)[0] = encounter;
    run = StageRun::New(StageRef::New(0, 1), StageRun::kWavesMode);
    // Begin receives the one-element array before Advance moves the run on.
    run->Begin(encounters);
    run->Advance();
    // Taken as the starting point, so full health is not logged as a change on the first frame.
    shownHealth = encounter->get_RemainingHealth();
}

void ThreePartEncounterFixture::OnTapDamage(TapHit* hit)
{
    // Several taps can land in one frame: hits of 3 and 4.5 are reported together as "after 7.5".
    frameDamage += corvane::Required(hit).damage;
}

void ThreePartEncounterFixture::OnDefeated(Encounter* defeated)
{
    // The event is shared by all encounters, so defeats of others are filtered out by identity.
    if (defeated != encounter)
        return;
    ++defeats;
    Log("defeated " + std::to_string(defeats) + ", reward " + Exact(encounter->reward->amount));
}

void ThreePartEncounterFixture::LateUpdate()
{
    if (encounter == nullptr)
        return;
    const double remaining = encounter->get_RemainingHealth();
    // An exact comparison is wanted here: even the smallest change in the double is logged, and
    // Exact prints enough digits to show it.
    if (remaining != shownHealth)
    {
        Log("health " + Exact(remaining) + " after " + Exact(frameDamage));
        shownHealth = remaining;
    }
    // Cleared on each frame, with or without a health line, so damage that left the health
    // unchanged is not counted into a later one.
    frameDamage = 0.0;
    const double coins = three_part_encounter_fixture::WalletCoins();
    if (coins != shownCoins)
    {
        Log("coins " + Exact(coins));
        shownCoins = coins;
    }
}

void ThreePartEncounterFixture::OnDestroy()
{
    EventSubscription::Disconnect(TapModel::TapDamage, tapHandler);
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    // There is no run to end if the component is destroyed before Start has made one.
    if (run != nullptr)
        run->End();
}
}

// Start refers to OnTapDamage and OnDefeated by string, so a rename has to cover this table, those
// strings and the methods together.
CORVANE_DEFINE_CLASS(Showcase::ThreePartEncounterFixture, SamplesAssembly, "Showcase", "ThreePartEncounterFixture",
                     corvane::kClassPublic, CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(health, corvane::kFieldPublic), CORVANE_FIELD(reward, corvane::kFieldPublic),
                     CORVANE_FIELD(encounter, corvane::kFieldPrivate), CORVANE_FIELD(run, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownHealth, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownCoins, corvane::kFieldPrivate),
                     CORVANE_FIELD(frameDamage, corvane::kFieldPrivate), CORVANE_FIELD(defeats, corvane::kFieldPrivate),
                     CORVANE_FIELD(tapHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(LateUpdate), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnTapDamage),
                     CORVANE_METHOD(OnDefeated))
