#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The battle HUD's buttons for the screens beside the battle: the item list and the hero offer
// panel, each opened through the screen loader.
class BattleHudOpeners : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BattleHudOpeners, KestrumEngine::CorvaneBehaviour)

public:
    void OpenItemList();
    void OpenHeroOffer();
};
