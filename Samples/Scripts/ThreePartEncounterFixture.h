#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class StageRun;
class TapHit;
namespace KestrumEngine
{
class Transform;
}

namespace Showcase
{
// The three-part encounter sample's fixture and witness: at start it makes an encounter of three
// parts with the given health and reward under the anchor and runs a stage run over it, so that
// the scene's taps strike it. It logs "EncounterProbe: parts A B C" once, then
// "EncounterProbe: health R after D" whenever a frame's tap damage D changed the remaining health,
// "EncounterProbe: defeated N, reward C" on every defeat and "EncounterProbe: coins C" whenever the
// wallet's coins change.
class ThreePartEncounterFixture : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ThreePartEncounterFixture, KestrumEngine::CorvaneBehaviour)

    void Start();
    void LateUpdate();
    void OnDestroy();
    void OnTapDamage(TapHit* hit);
    void OnDefeated(Encounter* defeated);

    KestrumEngine::Transform* anchor = nullptr;
    double health = 30.0;
    double reward = 12.0;

    Encounter* encounter = nullptr;
    StageRun* run = nullptr;
    double shownHealth = -1.0;
    double shownCoins = -1.0;
    double frameDamage = 0.0;
    int32_t defeats = 0;
    System::MulticastDelegate* tapHandler = nullptr;
    System::MulticastDelegate* defeatedHandler = nullptr;
};
}
