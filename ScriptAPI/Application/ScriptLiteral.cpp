// The texts of external calls: script values written as literals of the page's script language.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Platform/Corvane/System/ObjectText.h"
#include "ScriptAPI/Application/Application.h"

#include <string>
#include <string_view>

namespace KestrumEngine
{
namespace
{
constexpr std::u16string_view kNullLiteral = u"null";
// A complete literal of four characters: quote, backslash, quote, quote.
constexpr std::u16string_view kEscapedQuote = u"\"\\\"\"";
// A list becomes an array made by the page's constructor, so the list closes as a parameter list.
constexpr std::u16string_view kListOpening = u"new Array(";
// Shared by list elements and call arguments.
constexpr std::u16string_view kArgumentSeparator = u", ";
constexpr std::u16string_view kListClosing = u")";

// Escaped in this order, then removed: characters that would end or break a quoted literal.
struct Escape
{
    std::u16string_view from;
    std::u16string_view to;
};
// The backslash must come first. A quote becomes backslash and quote; if backslashes were doubled
// after that, the added one would be doubled too and the quote would end the literal.
constexpr Escape kEscapes[] = {{u"\\", u"\\\\"}, {u"\"", u"\\\""}, {u"\n", u"\\n"}, {u"\r", u"\\r"}};
// The zero character needs its explicit length of 1: measured as a C string it would be empty, and
// ReplaceAll must not search for an empty text. The other two are characters JavaScript counts as
// line ends.
constexpr std::u16string_view kRemoved[] = {std::u16string_view(u"\0", 1), u"\u2028", u"\u2029"};

std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to)
{
    // The search goes on behind the inserted text. Without that, the backslash replaced by two
    // would be found again without end. An empty search text would match everywhere and never
    // finish, so it is not allowed.
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void AppendQuoted(std::u16string& out, std::u16string text)
{
    // Example: the three characters a, quote, b become a, backslash, quote, b, and the surrounding
    // quotes are added last so that they are not escaped themselves.
    for (const Escape& escape : kEscapes)
        text = ReplaceAll(std::move(text), escape.from, escape.to);
    for (std::u16string_view removed : kRemoved)
        text = ReplaceAll(std::move(text), removed, u"");
    out += u'"';
    out += text;
    out += u'"';
}

bool IsNumberOrFlag(const corvane::Class& klass)
{
    // Compared by identity, so only these exact classes are written bare. Other number types, such
    // as a 16-bit integer, fall through AppendLiteral and end up as quoted text.
    for (const corvane::Class* candidate :
         {&corvane::ClassOf<float>(), &corvane::ClassOf<double>(), &corvane::ClassOf<int32_t>(),
          &corvane::ClassOf<int64_t>(), &corvane::ClassOf<bool>(), &corvane::ClassOf<uint32_t>(),
          &corvane::ClassOf<uint8_t>()})
    {
        if (&klass == candidate)
            return true;
    }
    return false;
}

// Declared early because lists and literals call each other, which is how nested lists are
// written.
void AppendLiteral(std::u16string& out, corvane::Object* value);

// Arrays and the runtime's list classes: each element as a literal.
bool AppendListLiteral(std::u16string& out, corvane::Object* value)
{
    const corvane::Class& klass = value->GetClass();
    if (klass.IsArray())
    {
        auto* array = static_cast<corvane::ArrayBase*>(value);
        const corvane::Class& element = array->GetElementClass();
        out += kListOpening;
        for (size_t i = 0; i < array->GetLength(); ++i)
        {
            if (i > 0)
                out += kArgumentSeparator;
            // The address of the slot, not the element: a value type has to be boxed from it to
            // become an object, while a reference is read out of it. A null reference becomes the
            // null literal.
            void* address = array->GetElementAddress(i);
            AppendLiteral(out, element.IsValueType() ? corvane::Box(element, address)
                                                     : *static_cast<corvane::Object**>(address));
        }
        out += kListClosing;
        return true;
    }
    const corvane::Class& list = corvane::ClassOf<System::Collections::IList>();
    // Nothing has been appended yet, so the caller can still write the value in another way.
    if (!klass.IsSubclassOf(list, true))
        return false;
    // Looked up on the first list and kept for later calls. The count is declared by ICollection,
    // while the indexer below comes from IList itself.
    static const corvane::Method* const count =
        corvane::ClassOf<System::Collections::ICollection>().FindMethod("get_Count", 0);
    static const corvane::Method* const item = list.FindMethod("get_Item", 1);
    int32_t length = 0;
    // The result is written straight into the integer, so the variable must have the method's
    // return type.
    corvane::InvokeMethod(*count, value, nullptr, &length);
    out += kListOpening;
    for (int32_t i = 0; i < length; ++i)
    {
        if (i > 0)
            out += kArgumentSeparator;
        // The index is a value argument and is passed by its address.
        void* arguments[] = {&i};
        corvane::Object* element = nullptr;
        corvane::InvokeMethod(*item, value, arguments, &element);
        AppendLiteral(out, element);
    }
    out += kListClosing;
    return true;
}

void AppendLiteral(std::u16string& out, corvane::Object* value)
{
    if (value == nullptr)
    {
        out += kNullLiteral;
        return;
    }
    const corvane::Class& klass = value->GetClass();
    // Text, characters and numbers are handled before lists; whatever is none of these ends as
    // quoted object text at the bottom.
    if (&klass == &corvane::ClassOf<corvane::String>())
    {
        auto* text = static_cast<corvane::String*>(value);
        // Built with the explicit length, so text behind a zero character is kept and AppendQuoted
        // removes just that character.
        AppendQuoted(out, std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength())));
        return;
    }
    if (&klass == &corvane::ClassOf<char16_t>())
    {
        const char16_t character = *static_cast<const char16_t*>(corvane::Unbox(value));
        // A quote put between two quotes would close the literal at once, so it takes the prepared
        // form.
        if (character == u'"')
            out += kEscapedQuote;
        else
            out += std::u16string{u'"', character, u'"'};
        return;
    }
    if (IsNumberOrFlag(klass))
    {
        corvane::AppendObjectText(out, value, u"");
        return;
    }
    if (AppendListLiteral(out, value))
        return;
    std::u16string text;
    corvane::AppendObjectText(text, value, u"");
    AppendQuoted(out, std::move(text));
}

corvane::String* NewLiteralText(const std::u16string& text)
{
    // Passes the length along with the data, so the end is not searched for.
    return corvane::String::NewUtf16(text.data(), text.size());
}
}

corvane::String* Application::ToScriptLiteral(corvane::Object* value)
{
    std::u16string out;
    AppendLiteral(out, value);
    return NewLiteralText(out);
}

corvane::String* Application::BuildCallExpression(corvane::String* functionName, corvane::Array<corvane::Object*>* args)
{
    // A missing array raises, unlike an empty one, which gives just the name and "();".
    if (args == nullptr)
        corvane::Raise(nullptr);
    std::u16string out;
    // The name is code and not a value, so it is neither quoted nor escaped. A null name adds
    // nothing.
    if (functionName != nullptr)
        out.append(functionName->GetChars(), static_cast<size_t>(functionName->GetLength()));
    out += u'(';
    for (size_t i = 0; i < args->GetLength(); ++i)
    {
        if (i > 0)
            out += kArgumentSeparator;
        // With the name f and the arguments null and the text x, the loop writes null, then the
        // separator, then the quoted x, giving f(null, "x"); in the end.
        AppendLiteral(out, (*args)[i]);
    }
    out += u");";
    return NewLiteralText(out);
}
}
