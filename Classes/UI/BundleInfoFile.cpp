// A strict reader of the XML property lists that hold the bundle's information: the XML
// declaration, comments and a document type line around one <plist> element with one top-level
// dict. Anything else (processing instructions inside, CDATA, attributes on values, unknown
// elements, text between elements) is refused with the line it was found on.

#include "Classes/UI/BundleInfoFile.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Deeper nesting than any information file needs is refused rather than recursed into.
constexpr int kMaxDepth = 32;
// The file is read whole; information files are a few kilobytes.
constexpr off_t kMaxFileSize = 4 * 1024 * 1024;

// Makes one forward pass over the text with a single cursor, m_Position. The reading methods move
// the cursor past what they accept and return true, or record an error through Fail and return
// false, and their callers stop there, so the cursor still marks the place when Error works out
// the line. Neither the cursor nor the error is reset, so a reader serves for one Read.
class PropertyListReader
{
public:
    // Keeps a reference to the text, not a copy: the string must outlive the reader, so a
    // temporary must not be passed here.
    explicit PropertyListReader(const std::string& text) : m_Text(text) {}

    // Entries go into info as they are read, so after a false return it may hold those that came
    // before the error. ParseBundleInfo therefore passes a dictionary of its own and hands it on
    // only after success.
    bool Read(BundleInfoDictionary& info)
    {
        // A byte-order mark may lead UTF-8 text.
        if (StartsWith("\xEF\xBB\xBF"))
            m_Position = 3;
        if (!SkipMisc(true))
            return false;
        std::string name;
        bool empty = false;
        // When ReadStartTag itself failed, its more exact message stands, because Fail keeps the
        // first one. An empty <plist/> is refused here since it cannot hold the dict.
        if (!ReadStartTag(name, empty, true) || name != "plist" || empty)
            return Fail("expected <plist>");
        // The result can be ignored: an unterminated comment leaves the cursor on its "<!--",
        // where ReadStartTag finds no element name and fails, and the error reported is still the
        // one about the comment.
        SkipMisc(false);
        if (!ReadStartTag(name, empty, false) || name != "dict")
            return Fail("the property list must hold one <dict>");
        // The top-level dict counts as depth 1, and <dict/> is accepted as a list without keys.
        if (!empty && !ReadDict(&info, 1))
            return false;
        SkipMisc(false);
        if (!ReadEndTag("plist"))
            return false;
        // An unterminated comment here leaves the cursor short of the end, so the test that
        // follows refuses it as well.
        SkipMisc(false);
        if (m_Position != m_Text.size())
            return Fail("text after </plist>");
        return true;
    }

    std::string Error() const { return "line " + std::to_string(Line()) + ": " + m_Error; }

private:
    bool Fail(std::string message)
    {
        // The first error wins. It is the innermost one, and callers further out may call Fail
        // again with a broader message.
        if (m_Error.empty())
            m_Error = std::move(message);
        return false;
    }

    int Line() const
    {
        int line = 1;
        for (size_t i = 0; i < m_Position && i < m_Text.size(); ++i)
            line += m_Text[i] == '\n';
        return line;
    }

    // compare cuts the length to what is left of the text, so near the end a longer prefix just
    // does not match. It throws for a position beyond the size, so the cursor may reach
    // m_Text.size() but must never pass it.
    bool StartsWith(const char* prefix) const { return m_Text.compare(m_Position, strlen(prefix), prefix) == 0; }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void SkipSpace()
    {
        while (m_Position < m_Text.size() && IsSpace(m_Text[m_Position]))
            ++m_Position;
    }

    // Skips white space and comments; before the root element also the XML declaration and the
    // document type line. False, with the error set, for an unterminated one.
    bool SkipMisc(bool prolog)
    {
        for (;;)
        {
            // Loops because white space and comments can alternate; the way out with true is at
            // the first thing that is neither.
            SkipSpace();
            const char* end = nullptr;
            if (StartsWith("<!--"))
                end = "-->";
            else if (prolog && StartsWith("<?xml"))
                end = "?>";
            else if (prolog && StartsWith("<!DOCTYPE"))
                end = ">";
            else
                return true;
            const size_t close = m_Text.find(end, m_Position + 2);
            if (close == std::string::npos)
                return Fail("unterminated comment or declaration");
            // An internal subset can hold '>' characters of its own, so the first '>' need not end
            // the declaration; a '[' before it gives such a subset away. Without a '[' find
            // returns npos, which is never below close. Of the three end marks only the document
            // type's begins with '>'.
            if (prolog && end[0] == '>' && m_Text.find('[', m_Position) < close)
                return Fail("document type declarations with internal subsets are not supported");
            m_Position = close + strlen(end);
        }
    }

    static bool IsNameCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == ':';
    }

    // "<name>" or "<name/>"; attributes only where allowed (the root), and then skipped.
    bool ReadStartTag(std::string& name, bool& empty, bool attributesAllowed)
    {
        // An end tag is refused here, so callers that accept one have to look for "</" first. The
        // cursor moves only on success, which keeps an error on the line where the tag starts.
        if (m_Position >= m_Text.size() || m_Text[m_Position] != '<' || StartsWith("</"))
            return Fail("expected an element");
        size_t cursor = m_Position + 1;
        const size_t nameStart = cursor;
        while (cursor < m_Text.size() && IsNameCharacter(m_Text[cursor]))
            ++cursor;
        name.assign(m_Text, nameStart, cursor - nameStart);
        if (name.empty())
            return Fail("expected an element name");
        const size_t close = m_Text.find('>', cursor);
        if (close == std::string::npos)
            return Fail("unterminated <" + name + ">");
        // For "<true/>" the name scan stops at the '/', close is the next character and
        // attributesEnd equals cursor, so there is nothing left to check. "<true />" passes too,
        // because white space is allowed in that range.
        empty = m_Text[close - 1] == '/';
        const size_t attributesEnd = empty ? close - 1 : close;
        for (size_t i = cursor; i < attributesEnd; ++i)
        {
            if (!IsSpace(m_Text[i]) && !attributesAllowed)
                return Fail("unexpected attributes on <" + name + ">");
        }
        // What follows the name must be set off by white space: "<plist=1>" yields the name
        // "plist" and is refused here for the '='.
        if (attributesAllowed && cursor < attributesEnd && !IsSpace(m_Text[cursor]))
            return Fail("malformed <" + name + ">");
        m_Position = close + 1;
        return true;
    }

    bool ReadEndTag(const std::string& name)
    {
        // The tag is matched without its '>' because white space may stand before it, as in
        // "</dict >". The later test for '>' also refuses longer names: "</dictx>" starts with
        // "</dict" but goes on with an 'x'.
        const std::string tag = "</" + name;
        if (!StartsWith(tag.c_str()))
            return Fail("expected </" + name + ">");
        m_Position += tag.size();
        SkipSpace();
        if (m_Position >= m_Text.size() || m_Text[m_Position] != '>')
            return Fail("expected </" + name + ">");
        ++m_Position;
        return true;
    }

    // A code point outside the surrogates, as UTF-8.
    static void AppendUtf8(std::string& out, uint32_t code)
    {
        // Goes by way of UTF-16 to use the shared converter. Code points from 0x10000 up need two
        // units: 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and whose low ten
        // bits give 0xDE00.
        uint16_t units[2];
        size_t count = 1;
        if (code < 0x10000)
            units[0] = static_cast<uint16_t>(code);
        else
        {
            units[0] = static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10));
            units[1] = static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            count = 2;
        }
        const uint16_t* source = units;
        // Four bytes hold the longest UTF-8 form of a code point.
        uint8_t bytes[4];
        uint8_t* target = bytes;
        ConvertUTF16ToUTF8(&source, units + count, &target, bytes + sizeof(bytes), false);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(target - bytes));
    }

    // Expects the cursor on the '&' and moves it past the ';' on success. The decoded character
    // goes straight to out and is not scanned again, so "&lt;" in a string yields a '<' that
    // cannot begin a tag.
    bool ReadReference(std::string& out)
    {
        // The longest references needed, "&#x10FFFF;" and "&#1114111;", have their ';' nine places
        // after the '&'. The limit of ten leaves room for one leading zero and stops a stray '&'
        // from pairing with a distant ';'.
        const size_t end = m_Text.find(';', m_Position);
        if (end == std::string::npos || end - m_Position > 10)
            return Fail("malformed character reference");
        const std::string entity = m_Text.substr(m_Position + 1, end - m_Position - 1);
        static const struct
        {
            const char* name;
            char character;
        } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& named : kNamed)
        {
            if (entity == named.name)
            {
                out += named.character;
                m_Position = end + 1;
                return true;
            }
        }
        // More than two characters are required, so "&#x;" is not taken as hexadecimal and then
        // fails on the 'x' as a decimal digit. As in XML, the 'x' must be lower case, while the
        // digits may be either.
        const bool hex = entity.size() > 2 && entity[0] == '#' && entity[1] == 'x';
        const size_t digitsStart = hex ? 2 : 1;
        if (entity.size() <= digitsStart || entity[0] != '#')
            return Fail("unknown entity &" + entity + ";");
        uint32_t code = 0;
        for (size_t i = digitsStart; i < entity.size(); ++i)
        {
            const char c = entity[i];
            uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("malformed character reference &" + entity + ";");
            // The range is tested after each digit, so code is at most 0x10FFFF before the next
            // multiplication and 32 bits cannot overflow.
            code = code * (hex ? 16 : 10) + digit;
            if (code > 0x10FFFF)
                return Fail("character reference out of range &" + entity + ";");
        }
        // Zero is refused to match ReadText, which accepts no literal NUL either. Surrogates are
        // not characters and would break the precondition of AppendUtf8.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
            return Fail("character reference out of range &" + entity + ";");
        AppendUtf8(out, code);
        m_Position = end + 1;
        return true;
    }

    // The text up to the element's end tag; no child elements.
    bool ReadText(const std::string& name, std::string& text)
    {
        text.clear();
        // Stops at the first '<', whatever it begins. Since ReadEndTag then insists on the
        // matching end tag, child elements, comments and CDATA inside a text are refused. White
        // space is kept as it stands.
        while (m_Position < m_Text.size() && m_Text[m_Position] != '<')
        {
            if (m_Text[m_Position] == '&')
            {
                if (!ReadReference(text))
                    return false;
            }
            else if (m_Text[m_Position] == '\0')
                return Fail("a NUL character in <" + name + ">");
            else
                text += m_Text[m_Position++];
        }
        return ReadEndTag(name);
    }

    // Takes an optional sign and decimal digits, nothing else: an empty text, a sign alone and
    // surrounding white space are all refused. The value is written only on success.
    static bool ParseInteger(const std::string& text, int64_t& value)
    {
        size_t i = 0;
        const bool negative = !text.empty() && text[0] == '-';
        if (negative || (!text.empty() && text[0] == '+'))
            i = 1;
        if (i == text.size())
            return false;
        uint64_t magnitude = 0;
        // The negative range reaches one further than the positive one, so the magnitude is
        // gathered unsigned against a limit that depends on the sign.
        const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
        for (; i < text.size(); ++i)
        {
            if (text[i] < '0' || text[i] > '9')
                return false;
            const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
            // Tests before multiplying, so nothing wraps. For a positive number with magnitude
            // 922337203685477580, the digit 7 gives exactly the largest int64_t and passes, while
            // for 8 the quotient drops to 922337203685477579 and the number is refused.
            if (magnitude > (limit - digit) / 10)
                return false;
            magnitude = magnitude * 10 + digit;
        }
        // Negating in unsigned arithmetic is defined even for a magnitude of 2^63, which becomes
        // the smallest int64_t; negating the signed value would overflow.
        value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }

    // One value whose start tag has been read. A kept value goes to out when out is not null.
    bool ReadValue(const std::string& name, bool empty, int depth, BundleInfoValue* out, bool& kept)
    {
        // Cleared first, so kept is true only for a value that was read completely and is of a
        // kind that is stored.
        kept = false;
        if (depth > kMaxDepth)
            return Fail("values nested too deeply");
        if (name == "true" || name == "false")
        {
            if (!empty && !ReadEndTag(name))
                return false;
            if (out != nullptr)
                *out = name == "true";
            kept = true;
            return true;
        }
        // A nested dict is read with a null dictionary: its form, keys and depth are checked, but
        // its entries are dropped and kept stays false.
        if (name == "dict")
            return empty || ReadDict(nullptr, depth + 1);
        if (name == "array")
            return ReadArray(empty, depth, out, kept);
        std::string text;
        // These kinds share the same text form. For real, date and data the text is read up to its
        // end tag but not interpreted, and kept stays false. An empty <string/> gives an empty
        // string, while an empty <integer/> fails in ParseInteger.
        if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data")
        {
            if (!empty && !ReadText(name, text))
                return false;
        }
        else
            return Fail("unsupported element <" + name + ">");
        if (name == "string")
        {
            if (out != nullptr)
                *out = text;
            kept = true;
        }
        else if (name == "integer")
        {
            int64_t value = 0;
            if (!ParseInteger(text, value))
                return Fail("not an integer: \"" + text + "\"");
            if (out != nullptr)
                *out = value;
            kept = true;
        }
        return true;
    }

    // Arrays of strings are kept; other arrays are read and dropped.
    bool ReadArray(bool empty, int depth, BundleInfoValue* out, bool& kept)
    {
        std::vector<std::string> strings;
        bool allStrings = true;
        // An <array/> skips the loop and is kept as an empty list of strings, as is an
        // <array></array>.
        while (!empty)
        {
            if (!SkipMisc(false))
                return false;
            if (StartsWith("</"))
            {
                if (!ReadEndTag("array"))
                    return false;
                break;
            }
            std::string name;
            bool childEmpty = false;
            if (!ReadStartTag(name, childEmpty, false))
                return false;
            BundleInfoValue element;
            bool elementKept = false;
            if (!ReadValue(name, childEmpty, depth + 1, &element, elementKept))
                return false;
            // Both tests are needed: a dropped element leaves the variant at its default, and a
            // kept one may be a boolean, an integer or an array. After a mismatch the loop goes
            // on, so the remaining elements are still checked for form.
            if (const std::string* text = std::get_if<std::string>(&element); elementKept && text != nullptr)
                strings.push_back(*text);
            else
                allStrings = false;
        }
        kept = allStrings;
        if (kept && out != nullptr)
            *out = std::move(strings);
        return true;
    }

    // The entries of a dict whose start tag has been read, up to its end tag. Entries of the kinds
    // kept go to info when info is not null.
    bool ReadDict(BundleInfoDictionary* info, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("values nested too deeply");
        // Holds the keys of this dict alone, including those whose values are dropped. The
        // dictionary could not serve for finding duplicates, since it lacks the dropped ones and
        // may be null. Nested dicts may reuse a key.
        std::vector<std::string> keys;
        for (;;)
        {
            if (!SkipMisc(false))
                return false;
            if (StartsWith("</"))
                return ReadEndTag("dict");
            std::string name;
            bool empty = false;
            if (!ReadStartTag(name, empty, false))
                return false;
            if (name != "key")
                return Fail("expected <key> in <dict>, found <" + name + ">");
            std::string key;
            if (!empty && !ReadText("key", key))
                return false;
            for (const std::string& seen : keys)
            {
                if (seen == key)
                    return Fail("duplicate key \"" + key + "\"");
            }
            keys.push_back(key);
            if (!SkipMisc(false))
                return false;
            // ReadStartTag would refuse the end tag as well, but without naming the key.
            if (StartsWith("</"))
                return Fail("key \"" + key + "\" has no value");
            if (!ReadStartTag(name, empty, false))
                return false;
            BundleInfoValue value;
            bool kept = false;
            if (!ReadValue(name, empty, depth, &value, kept))
                return false;
            // The keys were checked for duplicates above, so emplace does not meet an existing
            // entry of this dict.
            if (kept && info != nullptr)
                info->emplace(key, std::move(value));
        }
    }

    const std::string& m_Text;
    size_t m_Position = 0;
    std::string m_Error;
};

// The file's bytes; false with errno set when it cannot be read, or with EFBIG when too large.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    bool readOk = fstat(descriptor, &status) == 0;
    // The size is checked before the buffer is made. Directories and devices are refused because
    // their st_size does not tell how much there is to read.
    if (readOk && (!S_ISREG(status.st_mode) || status.st_size > kMaxFileSize))
    {
        errno = S_ISREG(status.st_mode) ? EFBIG : EINVAL;
        readOk = false;
    }
    if (readOk)
    {
        text.resize(static_cast<size_t>(status.st_size));
        size_t done = 0;
        // read may return fewer bytes than asked for, so it is repeated until the size from fstat
        // is reached. An interrupted call is tried again; an end of file before that size counts
        // as a failure. An empty file succeeds with an empty text, which the parser then refuses.
        while (done < text.size())
        {
            const ssize_t count = read(descriptor, text.data() + done, text.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
            {
                readOk = false;
                break;
            }
            done += static_cast<size_t>(count);
        }
    }
    // close may change errno, and the caller goes by the value from the failed call.
    const int error = errno;
    close(descriptor);
    errno = error;
    return readOk;
}
}

bool ParseBundleInfo(const std::string& text, BundleInfoDictionary& info, std::string& error)
{
    // Emptied before parsing, so a failure leaves no keys from an earlier call. On success error
    // is not touched.
    info.clear();
    PropertyListReader reader(text);
    BundleInfoDictionary read;
    if (!reader.Read(read))
    {
        error = reader.Error();
        return false;
    }
    info = std::move(read);
    return true;
}

void LoadBundleInfo(const std::string& bundlePath)
{
    // The old keys go first, so the early returns below leave the bundle information empty rather
    // than stale.
    SetBundleInfo({});
    const std::string path = AppendPathName(bundlePath, kBundleInfoFileName);
    std::string text;
    if (!ReadWholeFile(path, text))
    {
        // Without the file every key is absent, which each reader of a key handles.
        if (errno != ENOENT)
            ErrorStringF("Cannot read the bundle information \"%s\": %s", path.c_str(), strerror(errno));
        return;
    }
    BundleInfoDictionary info;
    std::string error;
    if (!ParseBundleInfo(text, info, error))
    {
        ErrorStringF("Cannot read the bundle information \"%s\": %s", path.c_str(), error.c_str());
        return;
    }
    SetBundleInfo(std::move(info));
}
