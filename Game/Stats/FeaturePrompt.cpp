/*
 * Counts each offer in the static timesOffered and logs it, as a coroutine that ends without
 * yielding.
 */
#include "Game/Stats/FeaturePrompt.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"

corvane::Enumerator FeaturePrompt::Run()
{
    ++timesOffered;
    GameLog::Info(corvane::String::New(kOffered));
    // The body awaits and yields nothing, so this statement alone makes the function a coroutine
    // that can return an Enumerator.
    co_return;
}

CORVANE_DEFINE_CLASS(FeaturePrompt, GameAssembly, "", "FeaturePrompt",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(timesOffered, corvane::kFieldPrivate), CORVANE_METHOD(Run),
                     CORVANE_METHOD(get_TimesOffered))
