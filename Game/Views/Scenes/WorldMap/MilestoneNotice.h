#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroState;
class Text;
namespace KestrumEngine
{
class Animator;
}
namespace System
{
class MulticastDelegate;
}

// Announces a reached milestone: a hero's, with the text of the milestone's effect row (the
// hero's name in it), or the tap upgrade's, with the bonus of the step just reached. Either marks
// the player's id flag of milestone notices.
class MilestoneNotice : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MilestoneNotice, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnHeroMilestone(HeroState* hero);
    void OnTapMilestone();
    // The hero's milestone text; null for a milestone kind that is not announced, a hero without
    // its row or a row without its summary text.
    static corvane::String* DescribeHeroMilestone(HeroState* hero);
    static corvane::String* DescribeTapMilestone();
    void Show(corvane::String* text);

    // The effect rows of this stat are not announced.
    static constexpr int32_t kSilentStat = 67;
    static constexpr int32_t kNoticeFlag = 9;
    static constexpr char kShowTrigger[] = "Show";
    // Takes the bonus the step added, as a percentage.
    static constexpr char kTapMilestoneKey[] = "milestone.tap_bonus";

    ::Text* label = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    System::MulticastDelegate* heroHandler = nullptr;
    System::MulticastDelegate* tapHandler = nullptr;
};
