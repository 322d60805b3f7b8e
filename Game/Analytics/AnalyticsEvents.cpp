#include "Game/Analytics/AnalyticsEvents.h"

#include "Game/Creatures/Progress/ProgressWipe.h"
#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"

void AnalyticsEvents::TipClosed(corvane::String*)
{
    if (tipClosedReported)
        return;
    tipClosedReported = true;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNotSentMessage), corvane::String::New(kTipClosed)));
}

void AnalyticsEvents::ProgressWiped(WipeRecord*)
{
    if (progressWipedReported)
        return;
    progressWipedReported = true;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNotSentMessage), corvane::String::New(kProgressWiped)));
}

CORVANE_DEFINE_CLASS(AnalyticsEvents, GameAssembly, "", "AnalyticsEvents", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(tipClosedReported, corvane::kFieldPrivate), CORVANE_METHOD(TipClosed),
                     CORVANE_STATIC_FIELD(progressWipedReported, corvane::kFieldPrivate), CORVANE_METHOD(ProgressWiped))
