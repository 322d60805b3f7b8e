/*
 * Keeps header fields in a map ordered without regard to ASCII letter case, and checks the text of
 * names and values. SetHeader is the checked way in and ends in SetUnchecked; ParseHeaders calls
 * SetUnchecked directly, so parsed fields pass no character or refused-name test.
 * IsValidHeaderValue accepts folded lines, which UnfoldHeaderField can turn into single blanks.
 */
#include "Runtime/Networking/WebRequest/HeaderHelper.h"

#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"

#include <cstring>

namespace
{
// The fields the system sets itself; script code may not put them.
constexpr const char* kRefusedHeaderNames[] = {
    "Accept-Charset",
    "Accept-Encoding",
    "Access-Control-Request-Headers",
    "Access-Control-Request-Method",
    "Connection",
    "Content-Length",
    "Date",
    "DNT",
    "Expect",
    "Host",
    "Keep-Alive",
    "Origin",
    "Referer",
    "TE",
    "Trailer",
    "Transfer-Encoding",
    "Upgrade",
    "User-Agent",
    "Via",
    "X-Kestrum-Version",
};
static_assert(sizeof(kRefusedHeaderNames) / sizeof(kRefusedHeaderNames[0]) == 20, "twenty refused names");

unsigned char LowerASCII(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsSeparator(char c)
{
    // strchr also finds the terminating NUL, so a NUL counts as a separator here;
    // IsValidHeaderName has already refused it by its range test.
    return strchr("()<>@,;:\\\"/[]?={}", c) != nullptr;
}

bool IsRefusedName(const std::string& name)
{
    for (const char* refused : kRefusedHeaderNames)
    {
        if (name == refused)
            return true;
    }
    return false;
}
}

// Bytes compare as unsigned, so those of 0x80 and above sort after ASCII, and a name that begins
// another comes before it. "Accept" and "ACCEPT" are neither less than the other and therefore
// share one entry.
bool HeaderHelper::NameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char left = LowerASCII(static_cast<unsigned char>(a[i]));
        const unsigned char right = LowerASCII(static_cast<unsigned char>(b[i]));
        if (left != right)
            return left < right;
    }
    return a.size() < b.size();
}

// The pointer leads into the map: it stays valid while other fields come and go, shows a later
// replacement of this value, and dangles once the field is removed.
const std::string* HeaderHelper::Get(const std::string& name) const
{
    const auto found = m_Entries.find(name);
    return found != m_Entries.end() ? &found->second : nullptr;
}

int32_t HeaderHelper::SetUnchecked(const std::string& name, const std::string& value)
{
    // emplace leaves an existing entry untouched, key included, so the value has to be assigned
    // separately: "Accept: a" followed by "ACCEPT: b" ends as "Accept: b".
    const auto [place, inserted] = m_Entries.emplace(name, value);
    if (!inserted)
        place->second = value;
    return kWebRequestOK;
}

int32_t HeaderHelper::SetHeader(const std::string& name, const std::string& value)
{
    // Emptiness needs its own test, because IsValidHeaderName finds no bad byte in an empty name
    // and answers true.
    if (name.empty() || !IsValidHeaderName(name))
        return kWebRequestHeaderNameContainsInvalidCharacters;
    if (!IsValidHeaderValue(value, false))
        return kWebRequestHeaderValueContainsInvalidCharacters;
    if (IsRefusedName(name))
        return kWebRequestCannotOverrideSystemHeaders;
    return SetUnchecked(name, value);
}

bool HeaderHelper::Remove(const std::string& name)
{
    return m_Entries.erase(name) != 0;
}

void HeaderHelper::ParseHeaders(const char* text, size_t length)
{
    size_t position = 0;
    while (position < length)
    {
        while (position < length && (text[position] == '\r' || text[position] == '\n'))
            ++position;
        const size_t lineStart = position;
        while (position < length && text[position] != '\r' && text[position] != '\n')
            ++position;
        const char* line = text + lineStart;
        const size_t lineLength = position - lineStart;
        // Only the first colon splits the line, so a value may contain more of them. For "A:  1"
        // the name length is 1, the value starts at 2, moves past two blanks to 4 and becomes "1".
        const void* colon = memchr(line, ':', lineLength);
        if (colon == nullptr)
            continue;
        const size_t nameLength = static_cast<size_t>(static_cast<const char*>(colon) - line);
        size_t valueStart = nameLength + 1;
        while (valueStart < lineLength && IsBlank(line[valueStart]))
            ++valueStart;
        SetUnchecked(std::string(line, nameLength), std::string(line + valueStart, lineLength - valueStart));
    }
}

void HeaderHelper::ParseHeaders(const char* text)
{
    if (text != nullptr)
        ParseHeaders(text, strlen(text));
}

std::string HeaderHelper::ToString() const
{
    std::string text;
    for (const auto& [name, value] : m_Entries)
        text.append(name).append(": ").append(value).append("\r\n");
    return text;
}

bool IsValidHeaderName(const std::string& name)
{
    for (char c : name)
    {
        if (c < 0x21 || c > 0x7E || IsSeparator(c))
            return false;
    }
    return true;
}

bool IsValidHeaderValue(const std::string& value, bool allowComments)
{
    bool inQuotes = false;
    int commentDepth = 0;
    const size_t size = value.size();
    for (size_t i = 0; i < size; ++i)
    {
        // Tested as signed, so that every byte of 0x80 and above is below 0x20.
        const signed char c = static_cast<signed char>(value[i]);
        if (c == '"')
        {
            inQuotes = !inQuotes;
            continue;
        }
        if (c == '\\')
        {
            if (!inQuotes)
                return false;
            // Steps over the escaped byte, so that an escaped quote does not close the text. A
            // backslash at the very end leaves the quotes open, which the final test refuses.
            ++i;
            continue;
        }
        if (c == '\r')
        {
            // In "a\r\n b" the CR is at 1 and the blank at 3, inside the size of 5, so the scan
            // resumes at "b". A value that ends in CR LF has no blank to look at and is refused.
            if (i + 2 >= size || value[i + 1] != '\n' || !IsBlank(value[i + 2]))
                return false;
            i += 2;
            continue;
        }
        if (!inQuotes && c == '(')
        {
            if (!allowComments)
                return false;
            ++commentDepth;
            continue;
        }
        // The depth drops only for a parenthesis outside quotes. "(a(b))" runs through 1, 2, 1, 0;
        // a closing one without an opening one gives -1 and is refused.
        if (!inQuotes && c == ')' && --commentDepth < 0)
            return false;
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return !inQuotes && commentDepth == 0;
}

bool UnfoldHeaderField(std::string& name, std::string& value)
{
    // The count of 3 takes in the literal's terminating NUL, so the search covers CR, LF and NUL.
    if (name.empty() || name.find_first_of("\r\n", 0, 3) != std::string::npos)
        return false;
    std::string unfolded;
    unfolded.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == '\r' && i + 2 < value.size() && value[i + 1] == '\n' && IsBlank(value[i + 2]))
        {
            // Replaces the line break and one blank, a tab included; further blanks are kept as
            // they are. Building a separate string leaves the caller's value intact on a later
            // failure.
            unfolded += ' ';
            i += 2;
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
        unfolded += c;
    }
    value = std::move(unfolded);
    return true;
}
