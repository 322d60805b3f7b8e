// The text forms of the node kinds. Scalars are always written as quoted text; a separator goes
// before every element or member but the first, which the writer tells by the length of the
// container's text so far (its opening text is shorter than any element's text).

#include "Game/Base/Json/JsonTreeNode.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Json/JsonShortEscapes.h"

namespace
{
constexpr char16_t kArrayOpening = u'[';
constexpr char16_t kArrayClosing = u']';
constexpr char16_t kObjectOpening = u'{';
constexpr char16_t kObjectClosing = u'}';
constexpr char16_t kSeparator = u',';
constexpr char16_t kQuote = u'"';
constexpr const char* kCompactKeySeparator = ":";
constexpr const char* kIndentedKeySeparator = ": ";
constexpr char16_t kLineBreak = u'\n';
constexpr const char* kIndentUnit = "  ";

// The compact form puts a separator once the text is longer than its opening; the indented form
// once it is longer than its opening and first line break.
constexpr int32_t kCompactFirstLength = 2;
constexpr int32_t kIndentedFirstLength = 3;

void AppendEscaped(System::Text::StringBuilder* text, corvane::String* value)
{
    for (int32_t i = 0; i < value->GetLength(); ++i)
    {
        const char16_t unit = value->GetChars()[i];
        const char16_t letter = JsonShortEscapeOf(unit);
        if (letter != u'\0')
            text->Append(u'\\');
        text->Append(letter != u'\0' ? letter : unit);
    }
}

void AppendQuoted(System::Text::StringBuilder* text, corvane::String* value)
{
    text->Append(kQuote);
    AppendEscaped(text, &corvane::Required(value));
    text->Append(kQuote);
}

// Counts one more container level in; beyond the bound the tree cannot be written.
int32_t EnterLevel(int32_t depth)
{
    if (depth >= JsonTreeNode::kMaxDepth)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "The JSON tree nests too deep to be written.");
    return depth + 1;
}

// Before an element or member: the separator when one came before, then in the indented form the
// line break, the prefix and one indent unit.
void BeginEntry(System::Text::StringBuilder* text, int32_t start, corvane::String* prefix)
{
    if (text->get_Length() - start > (prefix == nullptr ? kCompactFirstLength : kIndentedFirstLength))
        text->Append(kSeparator);
    if (prefix == nullptr)
        return;
    text->Append(kLineBreak);
    text->Append(prefix);
    text->Append(corvane::String::New(kIndentUnit));
}

void EndContainer(System::Text::StringBuilder* text, corvane::String* prefix, char16_t closing)
{
    if (prefix != nullptr)
    {
        text->Append(kLineBreak);
        text->Append(prefix);
    }
    text->Append(closing);
}

corvane::String* InnerPrefix(corvane::String* prefix)
{
    return prefix == nullptr ? nullptr : corvane::String::Concat(prefix, corvane::String::New(kIndentUnit));
}
}

corvane::String* JsonTreeNode::Escape(corvane::String* text)
{
    System::Text::StringBuilder* escaped = System::Text::StringBuilder::New();
    AppendEscaped(escaped, &corvane::Required(text));
    return escaped->ToString();
}

void JsonTreeValue::AppendText(System::Text::StringBuilder* text, corvane::String*, int32_t)
{
    AppendQuoted(text, m_Text);
}

void JsonTreeArray::AppendText(System::Text::StringBuilder* text, corvane::String* prefix, int32_t depth)
{
    const int32_t inner = EnterLevel(depth);
    const int32_t start = text->get_Length();
    corvane::String* innerPrefix = InnerPrefix(prefix);
    text->Append(kArrayOpening);
    for (JsonTreeNode* item : *m_Items)
    {
        BeginEntry(text, start, prefix);
        corvane::Required(item).AppendText(text, innerPrefix, inner);
    }
    EndContainer(text, prefix, kArrayClosing);
}

void JsonTreeObject::AppendText(System::Text::StringBuilder* text, corvane::String* prefix, int32_t depth)
{
    const int32_t inner = EnterLevel(depth);
    const int32_t start = text->get_Length();
    corvane::String* innerPrefix = InnerPrefix(prefix);
    text->Append(kObjectOpening);
    for (auto member : *m_Members)
    {
        BeginEntry(text, start, prefix);
        AppendQuoted(text, member.get_Key());
        text->Append(corvane::String::New(prefix == nullptr ? kCompactKeySeparator : kIndentedKeySeparator));
        corvane::Required(member.get_Value()).AppendText(text, innerPrefix, inner);
    }
    EndContainer(text, prefix, kObjectClosing);
}
