#pragma once

#include "Game/Model/Creatures/Common/Encounter.h"

// Takes the stage number.
class TieredStageChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(TieredStageChanged, System::MulticastDelegate)
    void Invoke(int32_t stage);
};

// An encounter whose outcome is the share of its health the player removes: while it is active,
// every change of its health hands the remaining share to the stage progress, which turns it into
// a reward tier. Its health follows the player's situation when it is made.
class TieredEncounter : public Encounter
{
    CORVANE_CLASS(TieredEncounter, Encounter)

public:
    // Before the first progress reset the health is value row 50 times the heroes' damage; after
    // it a boss-kind set-up (kind 1) has the boss value of level 115 and any other the tier health
    // of the value table times the factor. The parts' health is scaled by the tier multiplier; a
    // time limit of stat 7 plus the stat argument applies when useStat is set.
    static TieredEncounter* New(EncounterDefinition* definition, corvane::Object* setup, int32_t setupKind,
                                bool useStat, LootList* extraLoot, double factor, double baseReward,
                                double statArgument);
    static double ComputeHealth(int32_t setupKind, double factor);

    bool BlocksBurst() override { return true; }
    void Activate() override;
    void Deactivate() override;
    // The damage scaled by stat 29, then the tier reported.
    double ApplyDamage(bool quiet, double damage) override;
    void DamageFraction(float fraction) override;
    // While active: the remaining share of the parts' full health to the stage progress.
    void ReportTier();
    double get_MaxHealth();

    static constexpr int32_t kNewPlayerHealthRow = 50;
    static constexpr int32_t kBossSetupKind = 1;
    static constexpr int32_t kBossValueLevel = 115;
    static constexpr int32_t kDamageStat = 29;
    static constexpr int32_t kResetCountKey = 0;

    static inline int32_t lastStage = 0;
    static inline TieredStageChanged* StageChanged = nullptr;
};
