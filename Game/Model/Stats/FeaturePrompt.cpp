/*
 * Counts and logs each run of the prompt, then finishes without waiting on anything.
 */
#include "Game/Model/Stats/FeaturePrompt.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"

corvane::Enumerator FeaturePrompt::Run()
{
    ++timesOffered;
    GameLog::Info(corvane::String::New(kOffered));
    // The co_return makes this function a coroutine, so callers get an Enumerator they can run to
    // its end.
    co_return;
}

CORVANE_DEFINE_CLASS(FeaturePrompt, GameAssembly, "", "FeaturePrompt",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(timesOffered, corvane::kFieldPrivate), CORVANE_METHOD(Run),
                     CORVANE_METHOD(get_TimesOffered))
