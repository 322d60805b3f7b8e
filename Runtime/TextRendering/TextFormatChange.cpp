/*
 * Finds rich-text tags in UTF-16 text and turns them into an ordered list of format records. A
 * single pass looks for '<', matches the name after it against a table, reads a value or a quad's
 * attributes into a record with defaults, and resumes behind the tag. A '<' that starts no known
 * tag is left as ordinary text. When the pass is over, the records are checked for proper nesting,
 * and one mismatch discards the whole list.
 */
#include "Runtime/TextRendering/TextFormatChange.h"

#include "Runtime/CoreServices/Math/ParseColor.h"

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace
{
struct TagName
{
    const char* name;
    int32_t length;
    int32_t kind;
};

// Tried in this order; the last four only name quad attributes.
constexpr TagName kTagNames[] = {
    {"b", 1, kFormatBold},
    {"i", 1, kFormatItalic},
    {"color", 5, kFormatColor},
    {"size", 4, kFormatSize},
    {"material", 8, kFormatMaterial},
    {"quad", 4, kFormatQuad},
    {"x", 1, 0},
    {"y", 1, 0},
    {"width", 5, 0},
    {"height", 6, 0},
};

// ASCII capitals are folded to lower case, so COLOR and color name the same tag; the table's names
// must therefore be lower case.
char LowByte(uint16_t c)
{
    const uint8_t low = static_cast<uint8_t>(c & 0xFF);
    return static_cast<char>(low >= 'A' && low <= 'Z' ? low + ('a' - 'A') : low);
}

bool NameMatchesAt(const uint16_t* text, int32_t length, int32_t at, const TagName& tag)
{
    if (at + tag.length > length)
        return false;
    for (int32_t k = 0; k < tag.length; ++k)
    {
        if (LowByte(text[at + k]) != tag.name[k])
            return false;
    }
    return true;
}

int32_t FindCharacter(const uint16_t* text, int32_t from, int32_t end, uint16_t wanted)
{
    for (int32_t i = from; i < end; ++i)
    {
        if (text[i] == wanted)
            return i;
    }
    return end;
}

// The value's bytes, one per character, without a surrounding pair of equal quotes.
std::string ValueText(const uint16_t* text, int32_t begin, int32_t end)
{
    std::string value;
    value.reserve(static_cast<size_t>(end - begin));
    for (int32_t i = begin; i < end; ++i)
        value.push_back(static_cast<char>(text[i] & 0xFF));
    // Something must stand between the quotes for them to be removed: a value of just two quotes
    // is kept as it is.
    if (value.size() > 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Optional spaces and sign, then digits; saturates instead of overflowing. No digits give 0.
int32_t ParseSaturatingInteger(std::string_view value)
{
    size_t i = 0;
    while (i < value.size() && value[i] == ' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    int64_t magnitude = 0;
    const int64_t limit =
        negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    {
        // Capping after each digit keeps the product well within 64 bits however many digits
        // follow: 9999999999 ends as 2147483647, and with a minus sign as -2147483648.
        magnitude = magnitude * 10 + (value[i] - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Scans a bounded copy of the value as a float; the value stays as it was when nothing scans.
void ScanFloat(std::string_view value, float& result)
{
    // sscanf needs a terminated string, which a string_view does not promise; a value longer than
    // 63 characters is cut there.
    char bounded[64];
    const size_t count = value.size() < sizeof(bounded) - 1 ? value.size() : sizeof(bounded) - 1;
    value.copy(bounded, count);
    bounded[count] = '\0';
    float scanned = 0.0f;
    if (std::sscanf(bounded, "%f", &scanned) == 1)
        result = scanned;
}

void ApplyValue(TextFormatChange& change, const TagName& tag, std::string_view value)
{
    switch (tag.kind)
    {
    case kFormatColor:
        ParseColor(value, change.color);
        // The flag is added, not assigned, because the record may be a quad's: a quad with size=20
        // carries 0x20 | 0x8 = 0x28.
        change.flags |= kFormatColor;
        return;
    case kFormatSize:
        change.size = ParseSaturatingInteger(value);
        change.flags |= kFormatSize;
        return;
    case kFormatMaterial:
        change.material = ParseSaturatingInteger(value);
        change.flags |= kFormatMaterial;
        return;
    default: break;
    }
    const std::string_view name(tag.name);
    if (name == "x")
        ScanFloat(value, change.quadX);
    else if (name == "y")
        ScanFloat(value, change.quadY);
    else if (name == "width")
        ScanFloat(value, change.quadWidth);
    else if (name == "height")
        ScanFloat(value, change.quadHeight);
}

// Attributes of an opening quad between begin and end: "name=value", the value running to the
// next space or the end.
void ParseQuadAttributes(const uint16_t* text, int32_t begin, int32_t end, TextFormatChange& change)
{
    int32_t p = begin;
    while (p < end)
    {
        const TagName* attribute = nullptr;
        for (const TagName& tag : kTagNames)
        {
            if (NameMatchesAt(text, end, p, tag) && p + tag.length < end && text[p + tag.length] == '=')
            {
                attribute = &tag;
                break;
            }
        }
        if (attribute == nullptr)
        {
            ++p;
            continue;
        }
        const int32_t valueBegin = p + attribute->length + 1;
        const int32_t valueEnd = FindCharacter(text, valueBegin, end, ' ');
        // The names b, i and quad are in the table but set nothing on a quad; their value is still
        // stepped over.
        if (attribute->kind != kFormatBold && attribute->kind != kFormatItalic && attribute->kind != kFormatQuad)
            ApplyValue(change, *attribute, ValueText(text, valueBegin, valueEnd));
        p = valueEnd;
    }
}

// These defaults stand when a tag gives no value: white, size 0, material 0 and a quad of 1 by 1.
TextFormatChange NewChange(int32_t position)
{
    TextFormatChange change;
    change.position = position;
    change.length = 0;
    change.color = ColorRGBA32(255, 255, 255, 255);
    change.size = 0;
    change.material = 0;
    change.quadX = 0.0f;
    change.quadY = 0.0f;
    change.quadWidth = 1.0f;
    change.quadHeight = 1.0f;
    change.flags = 0;
    return change;
}

// The tag starting with '<' at i: the name it matches, or null when the '<' is plain text.
const TagName* MatchTag(const uint16_t* text, int32_t length, int32_t nameAt, bool closing)
{
    for (const TagName& tag : kTagNames)
    {
        if (!NameMatchesAt(text, length, nameAt, tag) || nameAt + tag.length >= length)
            continue;
        const uint16_t next = text[nameAt + tag.length];
        // The character after the name decides the match: "big" starts with b, but the 'i' that
        // follows rejects it. A closing tag takes no value, so only '>' may follow its name, while
        // a quad's attributes may start after a space.
        const bool continues =
            closing ? next == '>' : next == '=' || next == '>' || (tag.kind == kFormatQuad && next == ' ');
        if (continues)
            return &tag;
    }
    return nullptr;
}

bool IsBalanced(const dynamic_array<TextFormatChange>& changes)
{
    dynamic_array<int32_t> open(MemoryLabel::TempAlloc);
    // The open tags form a stack, and a closing record must carry the same flags as the top one.
    // Opening b, then i, then closing b fails, because i is on top.
    for (const TextFormatChange& change : changes)
    {
        if ((change.flags & kFormatClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~kFormatClosing))
            return false;
        open.resize_uninitialized(open.size() - 1);
    }
    return open.empty();
}
}

void ParseTextFormatChanges(const uint16_t* text, int32_t length, dynamic_array<TextFormatChange>& changes)
{
    changes.clear();
    int32_t i = 0;
    // Stopping one unit early keeps text[i + 1] readable; an empty text gives a bound of -1 and
    // the loop never runs.
    while (i < length - 1)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        const bool closing = text[i + 1] == '/';
        const int32_t nameAt = i + 1 + (closing ? 1 : 0);
        const TagName* tag = MatchTag(text, length, nameAt, closing);
        if (tag == nullptr)
        {
            ++i;
            continue;
        }
        const int32_t afterName = nameAt + tag->length;
        const int32_t close = FindCharacter(text, afterName, length, '>');
        // Without a '>' the tag covers everything up to the end of the text, and its value is read
        // up to there too.
        const int32_t last = close < length ? close : length - 1;
        TextFormatChange change = NewChange(i);
        change.length = last - i + 1;
        // Opening records never have flags of 0, so this bare closing flag can match none of them
        // and makes the balance check fail.
        if (tag->kind == 0)
            change.flags = kFormatClosing;
        else if (closing)
            change.flags = kFormatClosing | tag->kind;
        else if (tag->kind == kFormatQuad)
        {
            change.flags = kFormatQuad;
            ParseQuadAttributes(text, afterName, close, change);
        }
        else
        {
            change.flags = tag->kind;
            if (tag->kind != kFormatBold && tag->kind != kFormatItalic && text[afterName] == '=')
                ApplyValue(change, *tag, ValueText(text, afterName + 1, close));
        }
        changes.push_back(change);
        if (change.IsOpeningQuad())
        {
            // A quad encloses no text, so it is closed at once by a record of length 0. Copying
            // the opening record brings its attribute flags along: 0x28 is closed by 0x8028, as
            // the balance check requires.
            TextFormatChange closeQuad = change;
            closeQuad.length = 0;
            closeQuad.flags |= kFormatClosing;
            changes.push_back(closeQuad);
        }
        i = last + 1;
    }
    if (!IsBalanced(changes))
        changes.clear();
}
