#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TapHit;
namespace KestrumEngine
{
class Transform;
}

namespace Showcase
{
// A battle test's fixture and witness for the strike modifier: a while after the battle starts it
// gives the player the item that counts the strikes and starts the strike modifier for
// `strikeSeconds`; it logs "StrikeProbe: N in the air" whenever the number of strike objects under
// `spawner` changes, "StrikeProbe: a strike landed" for each world object's one-time signal and
// "StrikeProbe: a strike hit" for each strike hit the tap model delivers.
class StrikeProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StrikeProbe, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();
    void Update();
    void OnSignalled(corvane::Object* signalling);
    void OnHit(TapHit* hit);

    float startAfterSeconds = 0.0f;
    float strikeSeconds = 0.0f;
    KestrumEngine::Transform* spawner = nullptr;
    float elapsed = 0.0f;
    bool started = false;
    int32_t shownCount = 0;
    System::MulticastDelegate* signalHandler = nullptr;
    System::MulticastDelegate* hitHandler = nullptr;

    // The strike modifier and the owned item whose value is the number of strikes.
    static constexpr int32_t kStrikeModifier = 83;
    static constexpr int32_t kCountItem = 0;
};
}
