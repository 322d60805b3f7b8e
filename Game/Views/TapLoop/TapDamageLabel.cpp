/*
 * Shows one hit's damage and fades it evenly: ShowDamage restarts the clock, Tick ages it and
 * redraws the opacity, and the label finishes when that reaches 0.
 */
#include "Game/Views/TapLoop/TapDamageLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

using KestrumEngine::Object;

void TapDamageLabel::ShowDamage(double value)
{
    damage = value;
    age = 0.0f;
    text = NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), value);
    // A label used for an earlier hit may still be marked finished, and Tick would then return
    // before fading it.
    ResetFinished();
    ShowOpacity(1.0f);
    if (Object::op_Implicit(label))
        label->set_text(text);
}

float TapDamageLabel::OpacityAt(float age, float length)
{
    // A display without length counts as over, which also keeps the division below from dividing
    // by zero.
    if (length <= 0.0f)
        return 0.0f;
    // With length 2, age 0.5 gives 1 - 0.25 = 0.75; an age past the length is clamped and gives 0.
    return 1.0f - std::clamp(age / length, 0.0f, 1.0f);
}

void TapDamageLabel::Tick()
{
    if (get_IsFinished())
        return;
    age += KestrumEngine::Time::get_deltaTime();
    const float opacity = OpacityAt(age, get_Duration());
    ShowOpacity(opacity);
    if (opacity <= 0.0f)
        Finish();
}

void TapDamageLabel::Refresh()
{
    // Jumps to the end of the fade, so the next Tick of an unfinished label finishes it.
    age = get_Duration();
    ShowOpacity(0.0f);
}

void TapDamageLabel::ShowOpacity(float opacity)
{
    if (!Object::op_Implicit(label))
        return;
    KestrumEngine::Color color = label->get_color();
    color.a = opacity;
    label->set_color(color);
}

CORVANE_DEFINE_CLASS(TapDamageLabel, GameAssembly, "", "TapDamageLabel", corvane::kClassPublic,
                     CORVANE_FIELD(damage, corvane::kFieldPrivate), CORVANE_FIELD(age, corvane::kFieldPrivate),
                     CORVANE_FIELD(text, corvane::kFieldPrivate), CORVANE_METHOD(OnDisable))
