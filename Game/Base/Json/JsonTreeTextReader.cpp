/*
 * Turns JSON text into a node tree in one pass, without a separate tokenizer. Read sends each
 * character either to the pending token or to a structural step, and a colon turns the token into
 * the pending key. Commas and closing brackets file the token as a value through Place, which
 * picks the array or object form. A reader serves one parse, because its index and stack are never
 * reset.
 */
#include "Game/Base/Json/JsonTreeTextReader.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/StringBuilder.h"

#include <string>
#include <string_view>

namespace
{
constexpr int32_t kTreeEscapeHexDigits = 4;
}

// A text that opens no container gives null; malformed text that the reader detects raises a
// FormatException.
JsonTreeNode* JsonTreeNode::Parse(corvane::String* text, JsonTreeSet set)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("text"));
    return JsonTreeTextReader::New(text, set)->Read();
}

JsonTreeTextReader* JsonTreeTextReader::New(corvane::String* text, JsonTreeSet set)
{
    auto* made = static_cast<JsonTreeTextReader*>(corvane::NewObject(corvane::ClassOf<JsonTreeTextReader>()));
    made->m_Text = text;
    made->m_Set = set;
    made->m_Open = JsonTreeItems::New();
    made->m_Token = System::Text::StringBuilder::New();
    // Place and Trim are called on the key without a null check, so it must start as an empty
    // string.
    made->m_Key = corvane::String::Empty();
    return made;
}

// The reported position is the zero-based index, so a lone closing bracket fails at character 0.
void JsonTreeTextReader::Fail(const char* message)
{
    const std::string text = std::string(message) + " (at character " + std::to_string(m_Index) + ")";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException", text.c_str());
}

void JsonTreeTextReader::ClearPending()
{
    m_Key = corvane::String::Empty();
    m_Token->set_Length(0);
}

void JsonTreeTextReader::Place(JsonTreeNode* node, corvane::String* key)
{
    if (m_Current != nullptr && m_Current->AsArrayNode() != nullptr)
    {
        m_Current->Add(node);
        return;
    }
    // This test comes before the one for a missing container, so a keyless value outside any
    // container is ignored and not an error. It also keeps an empty key from reaching
    // JsonTreeObject::Add, which would invent one.
    if (key->GetLength() == 0)
        return;
    if (m_Current == nullptr)
        Fail("A JSON member comes before any object or array is open.");
    m_Current->Add(key, node);
}

// Every continue goes through the loop's increment, so a step that consumes several characters
// must leave the index on the last of them.
JsonTreeNode* JsonTreeTextReader::Read()
{
    const char16_t* units = m_Text->GetChars();
    for (; m_Index < m_Text->GetLength(); ++m_Index)
    {
        const char16_t unit = units[m_Index];
        switch (unit)
        {
        case u'\t':
        case u' ':
            if (m_Quoted)
                m_Token->Append(unit);
            continue;
        case u'\n':
        case u'\r': continue;
        // The quotes themselves are not stored, so 12 and "12" both end up as the same token text.
        case u'"': m_Quoted = !m_Quoted; continue;
        case u'{':
        case u'[':
            if (m_Quoted)
                m_Token->Append(unit);
            else
                OpenContainer(unit);
            continue;
        case u'}':
        case u']':
            if (m_Quoted)
                m_Token->Append(unit);
            else
                CloseContainer();
            continue;
        case u':':
            if (m_Quoted)
            {
                m_Token->Append(unit);
                continue;
            }
            // The token becomes the key and is emptied, ready to collect the value that follows.
            m_Key = m_Token->ToString();
            m_Token->set_Length(0);
            m_Quoted = false;
            continue;
        case u',':
            if (m_Quoted)
                m_Token->Append(unit);
            else
                EndMember();
            continue;
        case u'\\': ReadEscape(); continue;
        default: break;
        }
        if (AtBareNull())
            AddNull();
        else
            m_Token->Append(unit);
    }
    if (m_Quoted)
        Fail("The JSON text ends inside quotes.");
    return m_Current;
}

void JsonTreeTextReader::OpenContainer(char16_t opening)
{
    // The test runs before the push, so at most kMaxDepth containers are open at once.
    if (m_Open->get_Count() >= JsonTreeNode::kMaxDepth)
        Fail("The JSON text nests too deep.");
    JsonTreeNode* made = opening == u'{' ? static_cast<JsonTreeNode*>(JsonTreeObject::New(m_Set))
                                         : static_cast<JsonTreeNode*>(JsonTreeArray::New(m_Set));
    m_Open->Add(made);
    // A container opened inside an object without a key is filled and then lost.
    if (m_Current != nullptr)
        Place(made, m_Key->Trim());
    ClearPending();
    m_Current = made;
}

void JsonTreeTextReader::CloseContainer()
{
    const int32_t open = m_Open->get_Count();
    if (open == 0)
        Fail("The JSON text closes more brackets than it opens.");
    m_Open->RemoveAt(open - 1);
    // The last value has no comma after it, so it is filed here. m_Current is still the closing
    // container, although the stack no longer holds it.
    if (m_Token->get_Length() > 0)
        Place(JsonTreeValue::New(m_Token->ToString()), m_Key->Trim());
    ClearPending();
    // The outermost container stays current, so that a following one is filed inside it.
    if (open > 1)
        m_Current = m_Open->get_Item(open - 2);
    m_Quoted = false;
}

void JsonTreeTextReader::EndMember()
{
    // The token is empty after a nested container or a bare null, both of which are already filed,
    // so the comma adds nothing more.
    if (m_Token->get_Length() > 0)
        Place(JsonTreeValue::New(m_Token->ToString()), m_Key);
    ClearPending();
    m_Quoted = false;
}

void JsonTreeTextReader::ReadEscape()
{
    const int32_t length = m_Text->GetLength();
    const char16_t* units = m_Text->GetChars();
    if (!m_Quoted)
    {
        ++m_Index;
        return;
    }
    if (m_Index + 1 >= length)
        Fail("The JSON text ends with a backslash.");
    // The index moves onto the letter, so an escaped quote is appended here and never reaches the
    // toggle in Read.
    const char16_t letter = units[++m_Index];
    switch (letter)
    {
    case u'n': m_Token->Append(u'\n'); return;
    case u'r': m_Token->Append(u'\r'); return;
    case u't': m_Token->Append(u'\t'); return;
    case u'b': m_Token->Append(u'\b'); return;
    case u'f': m_Token->Append(u'\f'); return;
    case u'u': break;
    default: m_Token->Append(letter); return;
    }
    // The index is on the u. With a length of 10 and the u at 5, 10 - 5 - 1 = 4 characters remain,
    // which is just enough.
    if (length - m_Index - 1 < kTreeEscapeHexDigits)
        Fail("A \\u escape of the JSON text is cut short.");
    // Hexadecimal digits only: no sign, no white space, no prefix.
    const std::u16string_view digits(units + m_Index + 1, kTreeEscapeHexDigits);
    int64_t value = 0;
    if (corvane::ParseIntegerText(digits, System::Globalization::AllowHexSpecifier, 4, false, value) !=
        corvane::NumberParseResult::kParsed)
        Fail("A \\u escape of the JSON text holds a character that is not a hexadecimal digit.");
    // Stops on the last digit, and the loop in Read steps past it. The digits 0041 give 65, the
    // letter A.
    m_Index += kTreeEscapeHexDigits;
    m_Token->Append(static_cast<char16_t>(value));
}

// The length test comes before the three characters after the n are read, so the look ahead stays
// inside the text. In the other set the word is collected as ordinary token text.
bool JsonTreeTextReader::AtBareNull()
{
    if (m_Set != JsonTreeSet::Backend || m_Quoted || m_Text->GetChars()[m_Index] != u'n' ||
        m_Text->GetLength() - m_Index < 4)
        return false;
    const char16_t* rest = m_Text->GetChars() + m_Index + 1;
    return rest[0] == u'u' && rest[1] == u'l' && rest[2] == u'l';
}

void JsonTreeTextReader::AddNull()
{
    // A token pending before the word is dropped.
    Place(JsonTreeNull::New(), m_Key);
    ClearPending();
    m_Quoted = false;
    // Skips u, l and l; the loop's own increment accounts for the n.
    m_Index += 3;
}

CORVANE_DEFINE_CLASS(JsonTreeTextReader, GameAssembly, "", "JsonTreeTextReader", corvane::kClassPublic,
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate), CORVANE_FIELD(m_Set, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Open, corvane::kFieldPrivate), CORVANE_FIELD(m_Current, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Token, corvane::kFieldPrivate), CORVANE_FIELD(m_Key, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Quoted, corvane::kFieldPrivate), CORVANE_FIELD(m_Index, corvane::kFieldPrivate))
