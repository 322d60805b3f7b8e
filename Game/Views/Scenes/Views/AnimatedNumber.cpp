/*
 * Blends linearly from a start to an end value by the progress fraction: from 10 to 20 at progress
 * 0.25 the value shown is 12.5. LateUpdate compares that with its last write, so formatting and
 * text changes are skipped while nothing moves.
 */
#include "Game/Views/Scenes/Views/AnimatedNumber.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

void AnimatedNumber::SetImmediately(float value)
{
    startValue = value;
    endValue = value;
    progress = 0.0f;
}

void AnimatedNumber::LateUpdate()
{
    const float shown = GetShownValue();
    // Zero is also the initial writtenValue, so without the written flag a first value of 0 would
    // not reach the text.
    if (!KestrumEngine::Object::op_Implicit(text) || (written && shown == writtenValue))
        return;
    text->set_text(NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), shown));
    written = true;
    writtenValue = shown;
}

CORVANE_DEFINE_CLASS(AnimatedNumber, GameAssembly, "", "AnimatedNumber", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(startValue, corvane::kFieldPublic),
                     CORVANE_FIELD(endValue, corvane::kFieldPublic), CORVANE_FIELD(progress, corvane::kFieldPublic),
                     CORVANE_FIELD(written, corvane::kFieldPrivate),
                     CORVANE_FIELD(writtenValue, corvane::kFieldPrivate), CORVANE_METHOD(SetImmediately),
                     CORVANE_METHOD(LateUpdate))
