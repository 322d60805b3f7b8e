#pragma once

class TimeWarpDef;

// The uses of the shop's time warps.
struct TimeWarpUse
{
    // The running game's progress has uses of the warp left.
    static bool IsUsable(TimeWarpDef* warp);
};
