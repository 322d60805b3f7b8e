#include "Game/Views/TapLoop/FrameRateGuard.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Object;

void FrameRateGuard::Update()
{
    if (!Object::op_Implicit(target))
        return;
    if (target->get_enabled() && applySettings)
    {
        target->firstSetting = corvane::ConvertToInt32(settingA);
        target->secondSetting = settingB;
        target->thirdSetting = corvane::ConvertToInt32(settingC);
    }
    CountFrame(1.0f / KestrumEngine::Time::get_smoothDeltaTime());
}

void FrameRateGuard::CountFrame(float framesPerSecond)
{
    if (framesPerSecond < minFrameRate)
    {
        if (++badFrames >= badFramesLimit)
        {
            tripped = true;
            target->set_enabled(false);
        }
    }
    else
        badFrames = 0;
}

void FrameRateGuard::OnEnable()
{
    if (!tripped && Object::op_Implicit(target))
        target->set_enabled(true);
}

CORVANE_DEFINE_CLASS(GuardedEffect, GameAssembly, "", "GuardedEffect", corvane::kClassPublic,
                     CORVANE_FIELD(firstSetting, corvane::kFieldPublic),
                     CORVANE_FIELD(secondSetting, corvane::kFieldPublic),
                     CORVANE_FIELD(thirdSetting, corvane::kFieldPublic))

CORVANE_DEFINE_CLASS(FrameRateGuard, GameAssembly, "", "FrameRateGuard", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(applySettings, corvane::kFieldPublic),
                     CORVANE_FIELD(minFrameRate, corvane::kFieldPublic),
                     CORVANE_FIELD(badFramesLimit, corvane::kFieldPublic),
                     CORVANE_FIELD(settingA, corvane::kFieldPublic), CORVANE_FIELD(settingB, corvane::kFieldPublic),
                     CORVANE_FIELD(settingC, corvane::kFieldPublic), CORVANE_FIELD(tripped, corvane::kFieldPrivate),
                     CORVANE_FIELD(badFrames, corvane::kFieldPrivate), CORVANE_METHOD(Update), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(CountFrame))
