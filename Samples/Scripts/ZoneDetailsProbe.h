#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The zone details sample's fixture and witness: at start it opens the zone details screen for
// its zone; it logs "ZoneDetailsProbe: screen open" once the screen is up and
// "ZoneDetailsProbe: closed with RESULT" (true or false) when the screen tells its opener.
class ZoneDetailsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ZoneDetailsProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    void OnClosed(bool result);

    int32_t zoneIndex = 0;
    bool seenOpen = false;
};
}
