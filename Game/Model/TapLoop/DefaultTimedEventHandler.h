#pragma once

#include "Game/Model/Scenes/Progress/TimedEventModel.h"

// The handler the timed event model registers on its own: it answers for the standard kind of
// event, which is always available and gives no content.
class DefaultTimedEventHandler : public TimedEventHandler
{
    CORVANE_CLASS(DefaultTimedEventHandler, TimedEventHandler)

public:
    static DefaultTimedEventHandler* New();
    int32_t get_EventType() override { return 0; }
};
