#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class WorldMap;

namespace Showcase
{
// The world-map visit sample's fixture and witness. At start it stands the player at its stage with
// the map last shown at `markedStage`, and loads the game's map scene beside its own. Once the map
// is up it logs, every `every` frames counted from the map's first frame, "WorldMapVisitProbe:
// frame <n> offset <x> <z> hud <0|1> locked <0|1>" (the map camera's offset, whether the map's
// heads-up panel shows and whether the map's input is locked), and "WorldMapVisitProbe: details
// open" once a zone details screen has come up. With each state line it logs the map's look:
// "WorldMapVisitProbe: looks frame <n> preset <name|-> fog shown <0|1> inside <0|1> alpha <a>
// colour <r> <g> <b> distance <d>" (the preset applied, the fog zone's subject shown, its state, the
// render settings' fog colour and the subject's distance along the zoom's view), and the player's marker: "WorldMapVisitProbe: marker frame <n> at "<parent>"
// shown <0|1> figure <height> departing <0|1> arriving <0|1>" (the object it stands on, its
// figure's height over it and whether a depart or arrive clip runs). When `resetAtFrame` is set, it
// asks for a progress reset at that frame, as the reset screen's button does, and logs with each
// state line "WorldMapVisitProbe: reset frame <n> confirm <y> shown <0|1> speed <s> result <y> resets <count>
// run <text>" (the confirm panel's height and whether it is active, the reset animator's speed, the
// result panel's height, the count of resets seen by the stage progress and the confirm panel's run
// text), and "WorldMapVisitProbe: reset flow frame <n> panel <state|-> sounds <a> <b> stage colour <r> <g> <b>
// message <0|1> input <0|1> seen <0|1> coins <text>" (the confirm panel's own animator state while the
// panel shows, the plays asked of the sound service for the panel's two sounds, its stage line's
// colour, whether a message screen is open, the game-wide input lock, whether the stage progress has
// seen the reset count, and the result panel's coin text).
class WorldMapVisitProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WorldMapVisitProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    void NoteLooks(WorldMap* map);
    void NoteMarker(WorldMap* map);
    void NoteReset(WorldMap* map);
    void NoteResetFlow(WorldMap* map);

    static constexpr char kMapScene[] = "WorldMap";

    int32_t stage = 11;
    int32_t markedStage = 10;
    int32_t every = 15;
    int32_t resetAtFrame = -1;
    int32_t frame = -1;
    bool seenDetails = false;
};
}
