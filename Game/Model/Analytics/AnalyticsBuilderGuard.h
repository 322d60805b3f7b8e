#pragma once

#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

// Runs an event builder inside the notification that called it: a builder that fails (no running
// game, a missing model) loses its event, logged, and the notification goes on.
template<class Builder>
void RunAnalyticsBuilder(Builder builder)
{
    try
    {
        builder();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(AnalyticsEvents::kBuilderFailed), thrown.GetException());
    }
}
