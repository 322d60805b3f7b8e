/*
 * Turns a value tree into one line of text by recursion, so that a test can compare a whole tree
 * with a single string.
 */
#include "Tests/Support/DictListJsonTestSupport.h"

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"

#include <cstdio>

namespace kestrum::test
{
corvane::String* Utf8Text(const char* text)
{
    return corvane::String::New(text);
}

std::string DescribeJsonValue(corvane::Object* value)
{
    if (value == nullptr)
        return "null";
    // Classes are compared by identity, so a derived class or another number type, such as a boxed
    // 32-bit integer, falls through to the "?" form.
    const corvane::Class& klass = value->GetClass();
    if (&klass == &corvane::ClassOf<corvane::String>())
        return "\"" + static_cast<corvane::String*>(value)->ToUtf8() + "\"";
    if (&klass == &corvane::ClassOf<bool>())
        return *static_cast<bool*>(corvane::Unbox(value)) ? "true" : "false";
    if (&klass == &corvane::ClassOf<int64_t>())
        return "i" + std::to_string(*static_cast<int64_t*>(corvane::Unbox(value)));
    if (&klass == &corvane::ClassOf<double>())
    {
        char text[40];
        // 17 significant digits tell any two different doubles apart: 0.5 gives d0.5, 0.1 gives
        // d0.10000000000000001. A double of 1 gives d1, where an integer gives i1.
        snprintf(text, sizeof(text), "d%.17g", *static_cast<double*>(corvane::Unbox(value)));
        return text;
    }
    if (&klass == &corvane::ClassOf<JsonValueList>())
    {
        auto* list = static_cast<JsonValueList*>(value);
        std::string text = "[";
        for (int32_t i = 0; i < list->get_Count(); ++i)
            text += (i > 0 ? "," : "") + DescribeJsonValue(list->get_Item(i));
        return text + "]";
    }
    if (&klass == &corvane::ClassOf<JsonValueDictionary>())
    {
        std::string text = "{";
        // Members appear in the dictionary's enumeration order. A length above 1 means that a
        // member already follows the brace, so a comma is due.
        for (auto member : *static_cast<JsonValueDictionary*>(value))
            text += (text.size() > 1 ? "," : "") + ("\"" + member.get_Key()->ToUtf8() + "\":") +
                    DescribeJsonValue(member.get_Value());
        return text + "}";
    }
    return std::string("?") + klass.GetFullName();
}
}
