#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// The prompt that points the player at a feature newly in reach, run to its end by the world map
// as the player arrives in certain zones. Its presentation belongs to the feature's own screen,
// which this build does not have: the coroutine records each offer and ends.
class FeaturePrompt : public corvane::Object
{
    CORVANE_CLASS(FeaturePrompt, corvane::Object)

public:
    static corvane::Enumerator Run();
    // How many times the prompt was offered in this process.
    static int32_t get_TimesOffered() { return timesOffered; }

    static constexpr char kOffered[] = "FeaturePrompt: offered";

    static inline int32_t timesOffered = 0;
};
