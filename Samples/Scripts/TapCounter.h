#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Counts the taps a UI callback of the scene sends it, logging each: the target of the sample's
// described callbacks.
class TapCounter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapCounter, KestrumEngine::CorvaneBehaviour)

    // "TapCounter NAME: tap N" for the log.
    void Count();

    int32_t taps = 0;
};
}
