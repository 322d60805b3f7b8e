#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The grant screen sample's fixture and witness: at start it opens the grant screen; it logs
// "GrantScreenProbe: screen open" once the screen is up and "GrantScreenProbe: store currency <n>"
// each time the store currency's balance changes.
class GrantScreenProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GrantScreenProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    bool seenOpen = false;
    double lastBalance = 0.0;
};
}
