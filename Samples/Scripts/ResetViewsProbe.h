#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class MilestoneNotice;

namespace Showcase
{
// The reset screens' and the milestone notice's samples: fixture and witness. At start it puts the
// player where its view is due and brings the view up:
// - the reset screen (view 0): stage 33, two stages past the one a reset needs, and the screen opened;
// - the reset-locked screen (view 1): a new player at stage 1, and the screen opened;
// - the milestone notice (view 2): the first hero one level short of its first milestone, then
//   levelled up through the roster, so the notice in the sample's scene announces the milestone.
// It logs "ResetViewsProbe: screen open" once the screen is up, "ResetViewsProbe: message <text>"
// with the locked screen's message, "ResetViewsProbe: reset currency <n>" when that balance
// changes, "ResetViewsProbe: closed with <result>" when the screen tells its opener, and
// "ResetViewsProbe: notice <text>, flag <0|1>" with the notice's text and the notices' flag.
class ResetViewsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ResetViewsProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    void OnClosed(bool result);

    static constexpr int32_t kResetScreen = 0;
    static constexpr int32_t kLockedScreen = 1;
    static constexpr int32_t kMilestoneNotice = 2;

    int32_t view = kResetScreen;
    MilestoneNotice* notice = nullptr;
    bool seenOpen = false;
    double lastResetCurrency = 0.0;
};
}
