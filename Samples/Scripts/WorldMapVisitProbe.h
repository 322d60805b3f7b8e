#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The world-map visit sample's fixture and witness. At start it stands the player at its stage with
// the map last shown at `markedStage`, and loads the game's map scene beside its own. Once the map
// is up it logs, every `every` frames counted from the map's first frame, "WorldMapVisitProbe:
// frame <n> offset <x> <z> hud <0|1> locked <0|1>" (the map camera's offset, whether the map's
// heads-up panel shows and whether the map's input is locked), and "WorldMapVisitProbe: details
// open" once a zone details screen has come up.
class WorldMapVisitProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WorldMapVisitProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    static constexpr char kMapScene[] = "WorldMap";

    int32_t stage = 11;
    int32_t markedStage = 10;
    int32_t every = 15;
    int32_t frame = -1;
    bool seenDetails = false;
};
}
