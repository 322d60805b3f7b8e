#pragma once

#include "Platform/Corvane/System/Delegate.h"

class StagePlay;

// Takes (the stage play).
class StagePlayEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StagePlayEvent, System::MulticastDelegate)
    void Invoke(StagePlay* play);
};

// One play of a stage. So far only what the views listen to: the play took its location.
class StagePlay : public corvane::Object
{
    CORVANE_CLASS(StagePlay, corvane::Object)

public:
    // Raises LocationAttached with this play when anything listens.
    void RaiseLocationAttached();

    static inline StagePlayEvent* LocationAttached = nullptr;
};
