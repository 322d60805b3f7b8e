/*
 * Counts showings of the rating prompt and acceptances in the running game's keyed counts, and
 * passes each answer on to the listeners of Answered.
 */
#include "Game/Model/Stats/RatePrompt.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/Exceptions.h"

void RatePromptAnswered::Invoke(bool rated)
{
    // The flag is passed by address, which is valid only during the call.
    void* arguments[] = {&rated};
    MulticastDelegate::Invoke(arguments);
}

void RatePrompt::RecordShown()
{
    corvane::Required(Game::get_Progress()->get_KeyedCounts()).Increment(kShownCountKey);
}

void RatePrompt::Answer(bool rated)
{
    // Resolved before the answer is looked at, so a refusal without keyed counts raises too and
    // Answered is not reached.
    KeyedCountsModel& counts = corvane::Required(Game::get_Progress()->get_KeyedCounts());
    if (rated)
        counts.Increment(kRatedCountKey);
    // Raised after counting, so listeners find the new count.
    if (Answered != nullptr)
        Answered->Invoke(rated);
}

CORVANE_DEFINE_CLASS(RatePromptAnswered, GameAssembly, "", "RatePromptAnswered",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(RatePrompt, GameAssembly, "", "RatePrompt",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(Answered, corvane::kFieldPublic), CORVANE_METHOD(RecordShown),
                     CORVANE_METHOD(Answer))
