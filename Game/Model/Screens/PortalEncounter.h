#pragma once

#include "Game/Model/Creatures/Common/Encounter.h"

class SlotPrize;

// A stage slot that carries a prize: it looks like the prize's portal and takes the prize's taps.
// Beating it claims the prize and holds the game (gameplay locked, the game clock paused) until the
// encounter ends.
class PortalEncounter : public Encounter
{
    CORVANE_CLASS(PortalEncounter, Encounter)

public:
    static PortalEncounter* New(SlotPrize* prize, corvane::Object* content, int32_t mode, int32_t slot);

    // The prize's taps at the running game's tap damage, never below one point a tap.
    static double ComputeHealth(SlotPrize* prize);

    // Lets go of the game once the portal holds it (its first end flag); a portal done for good (the
    // second flag too) tells its prize how it ended.
    void End() override;
    // Only the player's own taps open a portal, as far as its prize lets them: the heroes' damage and
    // automatic taps do not.
    void TakeHit(int32_t kind, double damage) override;

    SlotPrize* get_Prize() { return prize; }
    int32_t get_Kind() { return kind; }

    static constexpr int32_t kInitialKind = 3;
    static constexpr int32_t kPlayerTapKind = 1;

    SlotPrize* prize = nullptr;
    int32_t kind = kInitialKind;

protected:
    void Defeat() override;
};
