#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class GameClockTick;
class HeroOfferModel;
class PlayerProgress;

// The game-wide home of the hero offer: one model per running progress, made over the progress's
// extra store and loaded the first time it is asked for, and counted down by the game clock's frames
// from then on. A new progress (a new game) gets a model of its own.
class HeroOfferHolder : public corvane::Object
{
    CORVANE_CLASS(HeroOfferHolder, corvane::Object)

public:
    static HeroOfferHolder* get_Instance();
    // The running progress's model; null while no game runs.
    HeroOfferModel* get_Model();
    // Binds a model already made for the progress (nothing is loaded).
    void Bind(PlayerProgress* owner, HeroOfferModel* value);
    // The clock's frame: the model counts down while its game runs; once another game (or none)
    // runs, the holder lets it go.
    void Tick(float seconds);
    // Lets the model go and leaves the clock's frames.
    static void Reset();
    // The game's effect handlers on the model: the coin pouch pays its coins through the coin
    // effect. The other effects of the table are stat bonuses that the active effect carries, so
    // their texts stay the bonus percentages.
    static void RegisterEffects(HeroOfferModel* target);

    static inline HeroOfferHolder* s_Instance = nullptr;

    PlayerProgress* progress = nullptr;
    HeroOfferModel* model = nullptr;
    GameClockTick* tickHandler = nullptr;

private:
    void Release();
};
