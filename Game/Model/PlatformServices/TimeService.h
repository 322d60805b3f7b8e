#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The platform's time service. What it keeps in the preferences lives under one key, which
// outlasts a wipe of the player's progress.
class TimeService : public corvane::Object
{
    CORVANE_CLASS(TimeService, corvane::Object)

    static corvane::String* get_Key();

    static constexpr char kKey[] = "timeService";
};
