/*
 * Computes the blended value on each update and rewrites the label when it differs from the last
 * one shown, so changing the fields is enough.
 */
#include "Game/Views/Scenes/WorldMap/BlendedValueLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/DisplayFormats.h"
#include "ScriptAPI/Math/Mathf.h"
#include "UISystem/Text/Text.h"

float BlendedValueLabel::get_Value()
{
    // From 10 to 20 with a factor of 0.25 gives 12.5.
    return KestrumEngine::Mathf::Lerp(from, to, factor);
}

void BlendedValueLabel::SetValue(float value)
{
    // With equal ends the factor has no effect; the label itself follows at the next Update.
    from = to = value;
    factor = 0.0f;
}

void BlendedValueLabel::Update()
{
    if (get_Value() != shownValue)
        Show();
}

void BlendedValueLabel::Show()
{
    shownValue = get_Value();
    if (Object::op_Implicit(label))
        label->set_text(DisplayFormats::Value(shownValue));
}

CORVANE_DEFINE_CLASS(BlendedValueLabel, GameAssembly, "", "BlendedValueLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(from, corvane::kFieldPublic),
                     CORVANE_FIELD(to, corvane::kFieldPublic), CORVANE_FIELD(factor, corvane::kFieldPublic),
                     CORVANE_FIELD(shownValue, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update),
                     CORVANE_METHOD(get_Value), CORVANE_METHOD(SetValue))
