#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class OfferRow;
namespace KestrumEngine
{
class Sprite;
}

namespace Showcase
{
// The offer screen sample's fixture and witness: once the game runs it fills the three shop rows (a
// free daily gift, a Frost chest of 50 Frosts with a bonus of 25 %, a Spark charm of 5 Sparks) and
// gives the player 8 Sparks. It logs the offer screen as it opens ("OfferScreenProbe: open Name,
// price P, bonus B|none") and closes ("OfferScreenProbe: closed"), whether its controls are
// interactable ("OfferScreenProbe: controls on|off") whenever that changes while it is open, and
// the Frost and Spark balances ("OfferScreenProbe: balances Frost F, Spark S") when they change.
class OfferScreenProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OfferScreenProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    OfferRow* freeRow = nullptr;
    OfferRow* chestRow = nullptr;
    OfferRow* charmRow = nullptr;
    KestrumEngine::Sprite* gemIcon = nullptr;
    KestrumEngine::Sprite* coinIcon = nullptr;
    bool started = false;
    bool open = false;
    corvane::String* shownControls = nullptr;
    corvane::String* shownBalances = nullptr;

    static constexpr int32_t kFrostKind = 1;
    static constexpr int32_t kSparkKind = 2;

private:
    void Prepare();
    void WatchScreen();
    void LogBalances();
};
}
