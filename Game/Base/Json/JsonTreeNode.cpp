#include "Game/Base/Json/JsonTreeNode.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/StringBuilder.h"

#include <string_view>

namespace
{
std::u16string_view UnitsOf(corvane::String* text)
{
    return text == nullptr ? std::u16string_view()
                           : std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

// Every number style but hexadecimal.
constexpr auto kRealStyles = System::Globalization::Any;

bool TryReadReal(corvane::String* text, bool single, double& value)
{
    return text != nullptr &&
           corvane::ParseRealText(UnitsOf(text), kRealStyles, single, value) == corvane::NumberParseResult::kParsed;
}

// A value holding the text the typed write gives.
template<class T>
JsonTreeValue* MadeWith(void (JsonTreeNode::*write)(T), T value)
{
    JsonTreeValue* made = JsonTreeValue::New(nullptr);
    (made->*write)(value);
    return made;
}

corvane::String* NumberText(const corvane::NumberValue& value, std::string_view format)
{
    const std::string text = corvane::FormatNumber(value, format);
    return corvane::String::New(text.c_str(), text.size());
}
}

JsonTreeNode* JsonTreeChildren::Iterator::operator*() const
{
    if (const auto* items = std::get_if<ItemWalker>(&m_At))
        return **items;
    return *std::get<MemberWalker>(m_At);
}

JsonTreeChildren::Iterator& JsonTreeChildren::Iterator::operator++()
{
    if (auto* items = std::get_if<ItemWalker>(&m_At))
        ++*items;
    else if (auto* members = std::get_if<MemberWalker>(&m_At))
        ++*members;
    return *this;
}

bool JsonTreeChildren::Iterator::operator!=(const Iterator& other) const
{
    if (const auto* items = std::get_if<ItemWalker>(&m_At))
        return *items != std::get<ItemWalker>(other.m_At);
    if (const auto* members = std::get_if<MemberWalker>(&m_At))
        return *members != std::get<MemberWalker>(other.m_At);
    return false;
}

JsonTreeChildren::Iterator JsonTreeChildren::begin() const
{
    if (m_Items != nullptr)
        return Iterator(m_Items->begin());
    if (m_Members != nullptr)
        return Iterator(m_Members->get_Values().begin());
    return Iterator(std::monostate());
}

JsonTreeChildren::Iterator JsonTreeChildren::end() const
{
    if (m_Items != nullptr)
        return Iterator(m_Items->end());
    if (m_Members != nullptr)
        return Iterator(m_Members->get_Values().end());
    return Iterator(std::monostate());
}

corvane::String* JsonTreeNode::GetText()
{
    return corvane::String::Empty();
}

void JsonTreeNode::Add(JsonTreeNode* item)
{
    Add(corvane::String::Empty(), item);
}

int32_t JsonTreeNode::GetInt()
{
    std::u16string_view units = UnitsOf(GetText());
    // A NUL unit ends the number's text.
    units = units.substr(0, units.find(u'\0'));
    int64_t value = 0;
    if (units.empty() || corvane::ParseIntegerText(units, System::Globalization::Integer, 4, true, value) !=
                             corvane::NumberParseResult::kParsed)
        return 0;
    return static_cast<int32_t>(value);
}

void JsonTreeNode::SetInt(int32_t value)
{
    SetText(NumberText(corvane::NumberValue::Of(value), "D"));
}

float JsonTreeNode::GetFloat()
{
    double value = 0.0;
    return TryReadReal(GetText(), true, value) ? static_cast<float>(value) : 0.0f;
}

void JsonTreeNode::SetFloat(float value)
{
    SetText(NumberText(corvane::NumberValue::Of(value), "G7"));
}

double JsonTreeNode::GetDouble()
{
    double value = 0.0;
    return TryReadReal(GetText(), false, value) ? value : 0.0;
}

void JsonTreeNode::SetDouble(double value)
{
    SetText(NumberText(corvane::NumberValue::Of(value), "G15"));
}

bool JsonTreeNode::IsNumericText()
{
    double value = 0.0;
    return TryReadReal(GetText(), false, value);
}

bool JsonTreeNode::GetBool()
{
    corvane::String* text = GetText();
    if (text == nullptr)
        return false;
    corvane::String* word = text->Trim();
    for (const bool value : {true, false})
    {
        if (corvane::String::Equals(word, corvane::String::New(value ? kTrueText : kFalseText),
                                    corvane::StringComparison::OrdinalIgnoreCase))
            return value;
    }
    return text->GetLength() > 0;
}

void JsonTreeNode::SetBool(bool value)
{
    SetText(corvane::String::New(value ? kTrueText : kFalseText));
}

void JsonTreeNode::AppendText(System::Text::StringBuilder* text, corvane::String*, int32_t)
{
    text->Append(corvane::String::New(kBaseNodeText));
}

corvane::String* JsonTreeNode::ToText()
{
    System::Text::StringBuilder* text = System::Text::StringBuilder::New();
    AppendText(text, nullptr, 0);
    return text->ToString();
}

corvane::String* JsonTreeNode::ToIndentedText(corvane::String* prefix)
{
    System::Text::StringBuilder* text = System::Text::StringBuilder::New();
    AppendText(text, prefix != nullptr ? prefix : corvane::String::Empty(), 0);
    return text->ToString();
}

JsonTreeValue* JsonTreeNode::FromText(corvane::String* text)
{
    return JsonTreeValue::New(text);
}

corvane::String* JsonTreeNode::TextOf(JsonTreeNode* node)
{
    return IsSame(node, nullptr) ? nullptr : node->GetText();
}

bool JsonTreeNode::IsSame(JsonTreeNode* node, JsonTreeNode* other)
{
    if (other == nullptr && node != nullptr)
        return node->Equals(nullptr);
    return node == other;
}

JsonTreeValue* JsonTreeValue::New(corvane::String* text)
{
    auto* made = static_cast<JsonTreeValue*>(corvane::NewObject(corvane::ClassOf<JsonTreeValue>()));
    made->m_Text = text;
    return made;
}

JsonTreeValue* JsonTreeValue::FromInt(int32_t value)
{
    return MadeWith(&JsonTreeNode::SetInt, value);
}

JsonTreeValue* JsonTreeValue::FromFloat(float value)
{
    return MadeWith(&JsonTreeNode::SetFloat, value);
}

JsonTreeValue* JsonTreeValue::FromDouble(double value)
{
    return MadeWith(&JsonTreeNode::SetDouble, value);
}

JsonTreeValue* JsonTreeValue::FromBool(bool value)
{
    return MadeWith(&JsonTreeNode::SetBool, value);
}

JsonTreeNull* JsonTreeNull::New()
{
    return static_cast<JsonTreeNull*>(corvane::NewObject(corvane::ClassOf<JsonTreeNull>()));
}

CORVANE_DEFINE_ENUM(JsonTreeSet, GameAssembly, "", "JsonTreeSet", corvane::kClassPublic, CORVANE_ENUM_VALUE(Backend),
                    CORVANE_ENUM_VALUE(General))
CORVANE_DEFINE_CLASS(JsonTreeNode, GameAssembly, "", "JsonTreeNode", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_METHOD(ToText), CORVANE_METHOD(GetText), CORVANE_METHOD(GetInt), CORVANE_METHOD(GetBool))
CORVANE_DEFINE_CLASS(JsonTreeValue, GameAssembly, "", "JsonTreeValue", corvane::kClassPublic,
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(JsonTreeNull, GameAssembly, "", "JsonTreeNull", corvane::kClassPublic)
