#include "Game/Base/Generics/StringListCodec.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* CheckedText(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(nullptr);
    return text;
}
}

corvane::String* StringListCodec::Escape(corvane::String* text)
{
    return CheckedText(text)->Replace(Text("\\"), Text("\\\\"))->Replace(Text(";"), Text("\\;"));
}

corvane::String* StringListCodec::Unescape(corvane::String* text)
{
    return CheckedText(text)->Replace(Text("\\;"), Text(";"))->Replace(Text("\\\\"), Text("\\"));
}

void StringListCodec::AppendItem(System::Text::StringBuilder* builder, corvane::String* text)
{
    if (text == nullptr)
        return;
    builder->Append(Escape(text));
    builder->Append(u';');
}

corvane::String* StringListCodec::Join(corvane::Array<corvane::String*>* texts)
{
    auto* builder = System::Text::StringBuilder::New();
    if (texts != nullptr)
    {
        for (corvane::String* text : *texts)
            AppendItem(builder, text);
    }
    return builder->ToString();
}

System::Collections::Generic::List<corvane::String*>* StringListCodec::Split(corvane::String* text)
{
    auto* items = System::Collections::Generic::List<corvane::String*>::New();
    if (corvane::String::IsNullOrEmpty(text))
        return items;
    const char16_t* chars = text->GetChars();
    const int32_t length = text->GetLength();
    int32_t start = 0;
    int32_t backslashes = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t c = chars[i];
        if (c == u';' && backslashes % 2 == 0)
        {
            items->Add(Unescape(text->Substring(start, i - start)));
            start = i + 1;
        }
        backslashes = c == u'\\' ? backslashes + 1 : 0;
    }
    if (start < length)
        items->Add(Unescape(text->Substring(start)));
    return items;
}

CORVANE_DEFINE_CLASS(StringListCodec, GameAssembly, "", "StringListCodec",
                     corvane::kClassPublic | corvane::kClassSealed)
