#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

// Takes true when the player chose to rate the game, false when the player declined.
class RatePromptAnswered : public System::MulticastDelegate
{
    CORVANE_CLASS(RatePromptAnswered, System::MulticastDelegate)
    void Invoke(bool rated);
};

// The prompt that asks the player to rate the game. Every showing is counted in the running game's
// keyed counts, and so is every time the player went to rate; the answer is told to whoever listens.
// Both raise the null-reference error when no game runs, before anything is counted.
class RatePrompt : public corvane::Object
{
    CORVANE_CLASS(RatePrompt, corvane::Object)

public:
    // The prompt is on screen.
    static void RecordShown();
    // The player's answer: counted when the player rates, then Answered is raised.
    static void Answer(bool rated);

    // How often the prompt was shown, and how often the player went to rate.
    static constexpr int32_t kShownCountKey = 13;
    static constexpr int32_t kRatedCountKey = 12;

    static inline RatePromptAnswered* Answered = nullptr;
};
