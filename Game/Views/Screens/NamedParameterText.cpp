/*
 * Fills {name} placeholders in a label's text, starting each time from the stored pattern and not
 * from the last result, so that repeated calls with new values still find the placeholders.
 */
#include "Game/Views/Screens/NamedParameterText.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "UISystem/Text/Text.h"

#include <string>

corvane::String* NamedParameterText::Replace(corvane::String* source, Parameters* parameters)
{
    if (source == nullptr || parameters == nullptr)
        return source;
    std::string text = source->ToUtf8();
    for (auto entry : *parameters)
    {
        if (entry.key == nullptr)
            continue;
        const std::string name = "{" + entry.key->ToUtf8() + "}";
        const std::string value = entry.value != nullptr ? entry.value->ToUtf8() : std::string();
        // The search goes on behind the inserted value, so a value that contains its own
        // placeholder cannot loop: with n = "x{n}", the text "{n}" becomes "x{n}" and the next
        // search starts at 4, the end.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    }
    return corvane::String::New(text.c_str());
}

void NamedParameterText::SetParameters(Parameters* parameters)
{
    if (!KestrumEngine::Object::op_Implicit(label))
        label = GetComponent<::Text>();
    if (!KestrumEngine::Object::op_Implicit(label))
        return;
    if (pattern == nullptr)
        pattern = label->get_text();
    label->set_text(Replace(pattern, parameters));
}

CORVANE_DEFINE_CLASS(NamedParameterText, GameAssembly, "", "NamedParameterText", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(pattern, corvane::kFieldPrivate),
                     CORVANE_METHOD(SetParameters), CORVANE_METHOD(Replace))
