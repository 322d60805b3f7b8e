/*
 * Shows one log line in a label, colours it by its prefix and reports the row's size to the log
 * view.
 */
#include "Game/Views/Scenes/Views/LogRow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Text/Text.h"

void LogRow::SetText(corvane::String* text)
{
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(text);
    // A null text still reaches the label above, but the colour stays as it was.
    if (text == nullptr || !KestrumEngine::Object::op_Implicit(label))
        return;
    // Rows are used again for other lines, so the last branch must set the colour back. Without it
    // a plain line would stay in the error colour of the line shown before it.
    if (text->StartsWith(corvane::String::New(GameLog::kWarningPrefix)))
        label->set_color(warningColor);
    else if (text->StartsWith(corvane::String::New(GameLog::kErrorPrefix)))
        label->set_color(errorColor);
    else
        label->set_color(normalColor);
}

KestrumEngine::Vector2 LogRow::get_Size()
{
    // A zero size is harmless to the log view, which takes the largest width it meets.
    if (!KestrumEngine::Object::op_Implicit(rectTransform))
        return KestrumEngine::Vector2(0, 0);
    const KestrumEngine::Rect rect = rectTransform->get_rect();
    return KestrumEngine::Vector2(rect.width, rect.height);
}

void LogRow::SetShown(bool shown)
{
    ObjectActivation::SetActiveIfChanged(get_gameObject(), shown);
}

CORVANE_DEFINE_CLASS(LogRow, GameAssembly, "", "LogRow", corvane::kClassPublic,
                     CORVANE_FIELD(rectTransform, corvane::kFieldPublic), CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(normalColor, corvane::kFieldPublic),
                     CORVANE_FIELD(errorColor, corvane::kFieldPublic),
                     CORVANE_FIELD(warningColor, corvane::kFieldPublic), CORVANE_METHOD(SetText),
                     CORVANE_METHOD(get_Size), CORVANE_METHOD(SetShown))
