#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class TapUpgradePanel;

namespace Showcase
{
// The tap upgrade sample's fixture and witness: at start it puts coins in the running game's wallet
// and sets the tap level, then logs the panel's state whenever it changes, as
// "TapUpgradeProbe: level L, coins C, cost P, fill F, progress TEXT, promotion TEXT".
class TapUpgradeProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapUpgradeProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void LateUpdate();

    TapUpgradePanel* panel = nullptr;
    double coins = 0.0;
    int32_t tapLevel = 1;
    corvane::String* lastLine = nullptr;
};
}
