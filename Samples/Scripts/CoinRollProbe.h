#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

namespace Showcase
{
// A battle test's witness of the HUD's coin counter: whenever the wallet's coins or the coin label
// change it logs them with the game time, as "CoinRollProbe: at SECONDS wallet C label TEXT".
class CoinRollProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinRollProbe, KestrumEngine::CorvaneBehaviour)

    void LateUpdate();

    ::Text* coinLabel = nullptr;
    corvane::String* lastText = nullptr;
    double lastWallet = -1.0;
};
}
