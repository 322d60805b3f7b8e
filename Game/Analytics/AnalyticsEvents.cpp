#include "Game/Analytics/AnalyticsEvents.h"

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

CORVANE_DEFINE_CLASS(AnalyticsEvents, GameAssembly, "", "AnalyticsEvents", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(tipClosedReported, corvane::kFieldPrivate), CORVANE_METHOD(TipClosed))
