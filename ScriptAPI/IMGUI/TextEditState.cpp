#include "ScriptAPI/IMGUI/TextEditState.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <string>

namespace KestrumEngine
{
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
                     CORVANE_METHOD(ReplaceNewlines))
}
