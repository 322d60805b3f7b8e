/*
 * Expands composite format strings such as "{0,5:X}" into text. A parser built for one call walks
 * the format from left to right, copies literal text to its output and hands each opening brace
 * that is not doubled to FormatItem, which consumes the item through its closing brace. Malformed
 * input raises FormatException, and the managed result string is created after the whole format
 * has been parsed.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObjectText.h"
#include "Platform/Corvane/System/TextLimits.h"

#include <string>
#include <string_view>

namespace corvane
{
namespace
{
// Index and alignment stop growing at a million, as the class library's parser does: larger
// values are malformed, never a request to allocate that much.
constexpr int32_t kItemNumberLimit = 1000000;

[[noreturn]] void RaiseFormat(const char* message)
{
    RaiseException(CoreLibrary().GetImage(), "System", "FormatException", message);
}

[[noreturn]] void RaiseMalformed()
{
    RaiseFormat("Input string was not in a correct format.");
}

// Borrows both the format and the argument array, which must outlive the parser. It is meant for
// one run, since Run moves the output away.
class CompositeParser
{
public:
    CompositeParser(std::u16string_view format, Object* const* args, int32_t count)
        : m_Format(format),
          m_Args(args),
          m_Count(count)
    {
    }

    std::u16string Run()
    {
        while (m_Position < m_Format.size())
        {
            const char16_t c = m_Format[m_Position++];
            // Doubled braces are tested before single ones, or an escape would be taken for an
            // item. "{{0}}" therefore gives the literal text "{0}".
            if (c == u'{' && Peek() == u'{')
                m_Out.push_back(m_Format[m_Position++]);
            else if (c == u'}' && Peek() == u'}')
                m_Out.push_back(m_Format[m_Position++]);
            else if (c == u'{')
                FormatItem();
            else if (c == u'}')
                RaiseMalformed();
            else
                m_Out.push_back(c);
        }
        return std::move(m_Out);
    }

private:
    // Gives U+0000 at the end of the format, which matches none of the characters tested for, so
    // callers need no end check. Next raises there instead.
    char16_t Peek() const { return m_Position < m_Format.size() ? m_Format[m_Position] : u'\0'; }
    char16_t Next()
    {
        if (m_Position >= m_Format.size())
            RaiseMalformed();
        return m_Format[m_Position++];
    }
    void SkipSpaces()
    {
        while (Peek() == u' ')
            ++m_Position;
    }
    int32_t ReadNumber()
    {
        // At least one digit is required, so "{}" and "{ 0}" are malformed.
        if (Peek() < u'0' || Peek() > u'9')
            RaiseMalformed();
        int32_t number = 0;
        while (Peek() >= u'0' && Peek() <= u'9')
        {
            number = number * 10 + (Next() - u'0');
            // Tested after each digit, so the number is below a million before the next
            // multiplication and cannot overflow 32 bits.
            if (number >= kItemNumberLimit)
                RaiseMalformed();
        }
        return number;
    }

    // "{index[,alignment][:format]}" after its opening brace.
    void FormatItem()
    {
        const int32_t index = ReadNumber();
        // No test for a negative index is needed, as ReadNumber accepts digits alone.
        if (index >= m_Count)
            RaiseFormat("Index (zero based) must be greater than or equal to zero and less than the size of the "
                        "argument list.");
        SkipSpaces();
        int32_t alignment = 0;
        if (Peek() == u',')
        {
            ++m_Position;
            SkipSpaces();
            // A minus sign means left-aligned. The digits must follow it directly: "{0,-5}" is
            // accepted, "{0,- 5}" is malformed.
            const bool left = Peek() == u'-';
            if (left)
                ++m_Position;
            alignment = left ? -ReadNumber() : ReadNumber();
            SkipSpaces();
        }
        std::u16string itemFormat;
        if (Peek() == u':')
        {
            ++m_Position;
            for (;;)
            {
                const char16_t c = Next();
                if (c == u'{' || c == u'}')
                {
                    if (Peek() != c) // a doubled brace is a literal brace inside the item's format
                    {
                        if (c == u'{')
                            RaiseMalformed();
                        // Steps back so that the closing brace is read by the check after this
                        // block, which also serves items without a format. In "{0:a}}b}" the
                        // doubled brace stays in the item's format, "a}b", and the last one ends
                        // the item.
                        --m_Position;
                        break;
                    }
                    ++m_Position;
                }
                itemFormat.push_back(c);
            }
        }
        if (Next() != u'}')
            RaiseMalformed();
        std::u16string text;
        AppendObjectText(text, m_Args[index], itemFormat);
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // The width is a minimum, so longer text is not cut. "abc" with alignment 5 gets 2 spaces
        // before it, with -5 the 2 spaces follow it, and with 2 it gets none.
        const size_t padding = width > text.size() ? width - text.size() : 0;
        // Checked before the padding is added, so a result too long for a string is refused before
        // the output grows to that size.
        text::CheckTextLength(static_cast<int64_t>(m_Out.size() + text.size() + padding));
        if (alignment > 0)
            m_Out.append(padding, u' ');
        m_Out += text;
        if (alignment < 0)
            m_Out.append(padding, u' ');
    }

    std::u16string_view m_Format;
    Object* const* m_Args;
    int32_t m_Count;
    size_t m_Position = 0;
    std::u16string m_Out;
};
}

String* String::Format(String* format, Array<Object*>* args)
{
    // Comes before the check of the format, so when both are null the error names "args".
    if (args == nullptr)
        text::RaiseNull("args");
    return FormatArguments(format, args->Data(), args->get_Length());
}

String* String::FormatArguments(String* format, Object* const* args, int32_t count)
{
    if (format == nullptr)
        text::RaiseNull("format");
    const std::u16string text =
        CompositeParser(std::u16string_view(format->GetChars(), static_cast<size_t>(format->GetLength())), args, count)
            .Run();
    return NewUtf16(text.data(), text.size());
}
}
