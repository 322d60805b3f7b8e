#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class PlayerProgress;

// The running game as game code reaches it: its one player progress.
class Game : public corvane::Object
{
    CORVANE_CLASS(Game, corvane::Object)

    // The running game's progress; raises the null-reference exception while no game runs.
    static PlayerProgress* get_Progress();
    // Set by the session when its game starts, cleared (null) when it ends.
    static void set_Progress(PlayerProgress* value);

    static inline PlayerProgress* progress = nullptr;
};
