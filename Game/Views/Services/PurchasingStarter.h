#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Starts the game's purchasing when its scene wakes: the store's products reach the shop.
class PurchasingStarter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PurchasingStarter, KestrumEngine::CorvaneBehaviour)

    void Awake();
};
