#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The play enumerations shared by the play triggers, the active animation and the tweens.

// What starts a play trigger. Hover, Press, Toggled and Select play both ways.
enum class KitPlayWhen : int32_t
{
    Click = 0,
    Hover = 1,
    Press = 2,
    HoverOn = 3,
    HoverOff = 4,
    PressOn = 5,
    PressOff = 6,
    Toggled = 7,
    ToggledOn = 8,
    ToggledOff = 9,
    DoubleClick = 10,
    Select = 11,
    SelectOn = 12,
    SelectOff = 13,
};

enum class KitPlayDirection : int32_t
{
    Backward = -1,
    // Reverses whatever is running.
    Flip = 0,
    Onward = 1,
};

// What to do with an inactive target.
enum class KitDisabledPolicy : int32_t
{
    Skip = 0,
    ActivateAndPlay = 1,
    PlayAnyway = 2,
};

// What to do once playing has finished.
enum class KitFinishPolicy : int32_t
{
    HideAfterBackward = -1,
    StayActive = 0,
    HideAfterOnward = 1,
};

// Whether a trigger plays forward on the way in and backward on the way out.
inline bool IsTwoWay(KitPlayWhen when)
{
    return when == KitPlayWhen::Hover || when == KitPlayWhen::Press;
}

CORVANE_DECLARE_ENUM(KitPlayWhen)
CORVANE_DECLARE_ENUM(KitPlayDirection)
CORVANE_DECLARE_ENUM(KitDisabledPolicy)
CORVANE_DECLARE_ENUM(KitFinishPolicy)
