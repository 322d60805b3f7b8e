#pragma once

#include "Game/Model/Screens/Teasers/TeaserItem.h"

class TimeWarpDef;

// The time warps' teaser: available while some time warp can still be used; it shows one of the
// usable ones, picked at random.
class TimeWarpTeaserItem : public TeaserItem
{
    CORVANE_CLASS(TimeWarpTeaserItem, TeaserItem)

public:
    static TimeWarpTeaserItem* New();
    bool IsAvailable() override;
    corvane::Object* SecondQuery() override;
    TimeWarpDef* PickEntry();
};
