/*
 * Joins a runtime string list into one text, and splits native strings at a separator character.
 */
#include "Game/Base/Services/TextUtil.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/StringBuilder.h"

corvane::String* TextUtil::Join(System::Collections::Generic::List<corvane::String*>* texts, char16_t separator)
{
    if (texts == nullptr)
        corvane::Raise(nullptr);
    System::Text::StringBuilder* joined = System::Text::StringBuilder::New();
    for (int32_t i = 0; i < texts->get_Count(); ++i)
    {
        // The separator depends on position, not content: "a", null, "b" joined with ',' gives
        // "a,,b".
        if (i > 0)
            joined->Append(separator);
        joined->Append(texts->get_Item(i));
    }
    return joined->ToString();
}

std::vector<std::string> TextUtil::Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true)
    {
        const size_t at = text.find(separator, start);
        // For "a;;b" start moves through 0, 2 and 3, cutting "a", an empty piece and "b". The last
        // piece runs to the end of the text.
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        // After a trailing separator start equals the text's length, which find and substr both
        // accept, so "a;" ends with an empty piece.
        start = at + 1;
    }
}

CORVANE_DEFINE_CLASS(TextUtil, GameAssembly, "", "TextUtil", corvane::kClassPublic | corvane::kClassSealed)
