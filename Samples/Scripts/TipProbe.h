#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TipOverlay;
class TipSource;

namespace Showcase
{
// The tip overlay sample's fixture and witness: at start it gives the overlay a set of shown tips in
// the player's local store and queues the scene's tip; it logs "TipProbe: tip closed" once the tip
// has closed.
class TipProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TipProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnTipClosed(bool closed);

    TipOverlay* overlay = nullptr;
    TipSource* source = nullptr;

    static constexpr char kShownTipsKey[] = "sampleTips";
};
}
