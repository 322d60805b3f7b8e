/*
 * Turns each touch that begins into one hit on a character's accessories, so two fingers landing
 * in the same frame hit twice. Hits lower the health and drop accessories; once it is empty, the
 * next hit restores the bones and shows the next set. Each hit with accessories assigned logs the
 * resulting state.
 */
#include "Samples/Scripts/AccessoryTapTarget.h"

#include "Game/Views/Screens/Decorations/CharacterAccessories.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Random.h"

#include <cstdio>

namespace Showcase
{
namespace
{
constexpr int32_t kTouchBegan = 0;
}

void AccessoryTapTarget::Start()
{
    KestrumEngine::Random::set_seed(seed);
}

void AccessoryTapTarget::Update()
{
    for (int32_t i = 0; i < KestrumEngine::Input::get_touchCount(); ++i)
        if (KestrumEngine::Input::GetTouch(i).get_phase() == kTouchBegan)
            Hit();
}

void AccessoryTapTarget::Hit()
{
    if (accessories == nullptr)
        return;
    // Tests the health left by the previous hit, so the emptying hit still drops accessories and
    // the refill waits for another.
    if (health <= 0.0f)
    {
        health = 1.0f;
        accessories->RestoreBones();
        accessories->ShowNextSet();
    }
    else
    {
        // Stops at exactly zero: with 0.3 per tap, 0.1 becomes 0, not -0.2.
        health = health > damagePerTap ? health - damagePerTap : 0.0f;
        accessories->Drop(health);
    }
    char line[128];
    std::snprintf(line, sizeof line, "AccessoryTapTarget: health %.2f, set %d, dropped %d", static_cast<double>(health),
                  accessories->currentSet, accessories->droppedCount);
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

CORVANE_DEFINE_CLASS(Showcase::AccessoryTapTarget, SamplesAssembly, "Showcase", "AccessoryTapTarget",
                     corvane::kClassPublic, CORVANE_FIELD(accessories, corvane::kFieldPublic),
                     CORVANE_FIELD(damagePerTap, corvane::kFieldPublic), CORVANE_FIELD(health, corvane::kFieldPublic),
                     CORVANE_FIELD(seed, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Hit))
