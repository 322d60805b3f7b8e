#pragma once

#include "Game/Model/Screens/StagePlay.h"

class StageWarp;

// The stage change that warps: it stays in the current stage's location, plays the warp counter
// and moves its stage on by one for each stage counted; when the count is done it completes like
// any stage change once the reward's coins are credited, and the play that follows is a plain one at the warp's last stage.
class WarpStageChange : public StagePlay
{
    CORVANE_CLASS(WarpStageChange, StagePlay)

public:
    static WarpStageChange* New(StageWarp* warp);
    // The warp to the stage when the mode warps and the offer is available now; else none. No
    // offer is made while warps are not armed: it could not be available.
    static WarpStageChange* ForStage(StageRef* stage, int32_t mode);

    bool WantsNextPlay() override { return true; }
    bool GetValue(bool) override { return true; }
    bool ContinuesAfterStage() override { return false; }
    ZoneDefinition* GetZone() override;
    // The warp's location is the one shown already.
    bool AcceptLocation(LocationEntry*, StagePlay*) override { return true; }
    StagePlay* CreateNext(int32_t state) override;
    void RunAction() override { Run(); }
    // The first frame as the current play starts the warp.
    void Tick(float seconds) override;

    // Starts the warp once; the change is this request's own.
    bool Run();
    void Begin();
    void AdvanceStage(int32_t value);
    void Complete();
    StagePlay* CreateFollowUp();

    // The kind and the two flags every warp request carries.
    static constexpr int32_t kWarpMode = 3;
    static constexpr int32_t kCompletedState = 0;
    static constexpr int32_t kFollowUpFlag = 1;
    // Why the wallet's coins grew.
    static constexpr char kRewardReason[] = "stageWarp";

    StageWarp* warp = nullptr;
    bool begun = false;
};
