#include "ScriptAPI/IMGUI/TextEditState.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <string>

namespace KestrumEngine
{
TextEditState* TextEditState::New()
{
    auto* state = static_cast<TextEditState*>(corvane::NewObject(CorvaneStaticClass()));
    state->text = corvane::String::Empty();
    return state;
}

void TextEditState::set_text(corvane::String* value)
{
    text = value != nullptr ? value : corvane::String::Empty();
}

void TextEditState::Paste()
{
    set_text(KS_INTERNAL_CALL("KestrumEngine.GUIUtility::get_systemCopyBuffer()", corvane::String * ())());
}

void TextEditState::Copy()
{
    KS_INTERNAL_CALL("KestrumEngine.GUIUtility::set_systemCopyBuffer(System.String)", void(corvane::String*))
    (text != nullptr ? text : corvane::String::Empty());
}

corvane::String* TextEditState::ReplaceNewlines(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(nullptr);
    const std::u16string_view source(text->GetChars(), static_cast<size_t>(text->get_Length()));
    std::u16string result;
    result.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
    {
        if (source[i] == u'\r' && i + 1 < source.size() && source[i + 1] == u'\n')
        {
            result += kLineBreakPairReplacement;
            ++i;
        }
        else
            result += (source[i] == u'\n' || source[i] == u'\r') ? u' ' : source[i];
    }
    return corvane::String::NewUtf16(result.data(), result.size());
}

CORVANE_DEFINE_CLASS(TextEditState, KestrumEngineAssembly, "KestrumEngine", "TextEditState", corvane::kClassPublic,
                     CORVANE_FIELD(text, corvane::kFieldPublic), CORVANE_FIELD(hasFocus, corvane::kFieldPublic),
                     CORVANE_METHOD(ReplaceNewlines), CORVANE_METHOD(get_text), CORVANE_METHOD(set_text),
                     CORVANE_METHOD(OnFocus), CORVANE_METHOD(Paste), CORVANE_METHOD(Copy))
}
