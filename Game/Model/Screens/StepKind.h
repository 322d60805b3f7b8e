#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The guided steps of the game, one member per step class. The member names are texts of their
// own: the step completion model stores its counts under them, and the lock keys and log lines of
// the steps name them, so a member is never renamed once released.
enum class StepKind : int32_t
{
    EntryGuide = 7,
    RouteGuide = 8,
    Tutorial = 9,
    FirstRunGuide = 10,
    WarpTutorial = 11,
    QuestIntro = 12,
    BossReadiness = 13,
    Challenge = 14,
};
CORVANE_DECLARE_ENUM(StepKind)
