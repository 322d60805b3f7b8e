/*
 * Parses, normalises, combines and prints URIs, and escapes or unescapes data strings.
 * ParseAbsolute and Resolve fill a native Parts value, FromParts copies it into the managed fields
 * of a Uri, and ToParts goes the other way when a URI is combined or printed. Components are
 * stored already normalised and escaped, so most getters just return a field. A relative Uri keeps
 * only its original text, and the component getters call RequireAbsolute first to refuse it. Parse
 * failures travel as a false result with a message and become UriFormatException in the New
 * overloads.
 */
#include "Platform/Corvane/System/Uri.h"

#include "Platform/Corvane/Exceptions.h"

#include <cctype>
#include <string>
#include <vector>

namespace System
{
// The components of an absolute URI. A query or fragment includes its leading "?" or "#", and an
// empty string means there is none, so AbsoluteText can simply join them.
struct Uri::Parts
{
    std::string scheme;
    std::string userInfo;
    std::string host;
    // Stays -1 when the text names no port and the scheme has no default one.
    int32_t port = -1;
    bool hasAuthority = false;
    std::string path;
    std::string query;
    std::string fragment;
};

namespace
{
using UriParts = Uri::Parts;

// Uri::New compares error with this constant by address, not by content, so code that reports this
// failure must pass the constant itself.
constexpr const char* kBadFormat = "Invalid URI: The format of the URI could not be determined.";
constexpr const char* kBadHost = "Invalid URI: The hostname could not be parsed.";
constexpr const char* kBadPort = "Invalid URI: Invalid port specified.";
constexpr int32_t kMaxEscapedLength = 32766;

[[noreturn]] void RaiseUriFormat(const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "UriFormatException", message);
}

// The -1 does double duty: ParseAbsolute takes any other result to mean that the scheme must have
// a host. Adding a scheme here therefore also makes its host compulsory and drops its default port
// from the printed form.
int32_t DefaultPort(const std::string& scheme)
{
    if (scheme == "http" || scheme == "ws")
        return 80;
    if (scheme == "https" || scheme == "wss")
        return 443;
    if (scheme == "ftp")
        return 21;
    return -1;
}

bool IsHex(char character)
{
    return std::isxdigit(static_cast<unsigned char>(character)) != 0;
}

// Escapes what a URI cannot hold as it stands; "%XX" that is already there is kept.
std::string EscapeComponent(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t index = 0; index < text.size(); ++index)
    {
        const unsigned char byte = static_cast<unsigned char>(text[index]);
        // Both digits must exist and be hexadecimal: "%20" stays, while "%zz" becomes "%25zz".
        // Since existing escapes are kept, running an escaped component through again leaves it
        // unchanged, and Resolve depends on that for paths taken from the base.
        const bool escapedAlready =
            byte == '%' && index + 2 < text.size() && IsHex(text[index + 1]) && IsHex(text[index + 2]);
        // Bytes from 0x7F up are escaped singly, so a two-byte UTF-8 character turns into two
        // escapes: é becomes "%C3%A9".
        if (byte <= 0x20 || byte >= 0x7F ||
            std::string_view("\"<>^`{|}").find(static_cast<char>(byte)) != std::string_view::npos ||
            (byte == '%' && !escapedAlready))
        {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
        else
            out.push_back(static_cast<char>(byte));
    }
    return out;
}

// RFC 3986 dot-segment removal: "/a/b/../c/./d" is "/a/c/d".
std::string RemoveDotSegments(std::string input)
{
    std::string output;
    while (!input.empty())
    {
        if (input.rfind("../", 0) == 0)
            input.erase(0, 3);
        else if (input.rfind("./", 0) == 0)
            input.erase(0, 2);
        else if (input.rfind("/./", 0) == 0)
            input.erase(0, 2);
        else if (input == "/.")
            input = "/";
        else if (input.rfind("/../", 0) == 0 || input == "/..")
        {
            // The input keeps a leading slash for the next round, and the last segment is taken
            // off the output. For "/../x" the output is still empty, so nothing is removed and the
            // result is "/x": the path cannot climb above its root.
            input = input.size() == 3 ? "/" : input.substr(3);
            const size_t cut = output.rfind('/');
            output.erase(cut == std::string::npos ? 0 : cut);
        }
        else if (input == "." || input == "..")
            input.clear();
        else
        {
            // Searching from 1 skips the segment's own leading slash, so "/a/b" moves "/a" and
            // leaves "/b". It also guarantees that at least one character is consumed, without
            // which the loop would not end.
            const size_t next = input.find('/', 1);
            const size_t length = next == std::string::npos ? input.size() : next;
            output.append(input, 0, length);
            input.erase(0, length);
        }
    }
    return output;
}

// Splits off "?query" and "#fragment" (each with its mark) from the end of a reference.
void SplitTail(std::string& rest, std::string& query, std::string& fragment, bool& hasQuery)
{
    // The fragment must be cut first, because a "?" after "#" belongs to it: "/p?a=1#x?y" gives
    // the path "/p", the query "?a=1" and the fragment "#x?y".
    const size_t hash = rest.find('#');
    if (hash != std::string::npos)
    {
        fragment = rest.substr(hash);
        rest.erase(hash);
    }
    const size_t mark = rest.find('?');
    // Reported separately so that Resolve can ask whether the reference had a query without
    // looking at its text.
    hasQuery = mark != std::string::npos;
    if (hasQuery)
    {
        query = rest.substr(mark);
        rest.erase(mark);
    }
}

// "user@host:port"; false with the message on a bad host or port.
bool ParseAuthority(const std::string& authority, UriParts& parts, const char*& error)
{
    std::string hostPort = authority;
    // The last "@" divides, so user information may contain one itself: "a@b@host" gives "a@b" and
    // "host".
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
    {
        parts.userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
    }
    size_t colon = std::string::npos;
    // An address in brackets has colons of its own, so the port is looked for only after "]". In
    // "[::1]:8080" the bracket closes at 4, the host is "[::1]" and the port's colon is at 5.
    if (!hostPort.empty() && hostPort[0] == '[')
    {
        const size_t close = hostPort.find(']');
        if (close == std::string::npos)
        {
            error = kBadHost;
            return false;
        }
        parts.host = hostPort.substr(0, close + 1);
        colon = close + 1 < hostPort.size() ? close + 1 : std::string::npos;
        if (colon != std::string::npos && hostPort[colon] != ':')
        {
            error = kBadHost;
            return false;
        }
    }
    else
    {
        colon = hostPort.find(':');
        parts.host = hostPort.substr(0, colon);
        for (char& character : parts.host)
        {
            const unsigned char byte = static_cast<unsigned char>(character);
            // Bytes from 0x80 up are let through, so a host may hold UTF-8 text outside ASCII.
            if (!std::isalnum(byte) && character != '-' && character != '.' && character != '_' && byte < 0x80)
            {
                error = kBadHost;
                return false;
            }
            character = static_cast<char>(std::tolower(byte));
        }
    }
    if (colon != std::string::npos)
    {
        const std::string port = hostPort.substr(colon + 1);
        // The order matters: stoi throws on an empty or non-numeric string and on values too big
        // for int, so it runs only once there are one to five digits. "99999" gets that far and is
        // then refused as above 65535.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(port) > 65535)
        {
            error = kBadPort;
            return false;
        }
        parts.port = std::stoi(port);
    }
    return true;
}

// Fills parts as it goes, so after a false result they may be half written; the scheme is appended
// to, and parts must therefore be fresh on entry.
bool ParseAbsolute(std::string text, UriParts& parts, const char*& error)
{
    // The default for the plain false returns below; only a bad host or port replaces it. On
    // success error still holds this message.
    error = kBadFormat;
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    // Everything before the first colon must look like a scheme. "a/b:c" stops at the slash and is
    // refused, which lets Uri::New treat it as relative.
    for (size_t index = 0; index < colon; ++index)
    {
        const char character = text[index];
        if (!std::isalnum(static_cast<unsigned char>(character)) && character != '+' && character != '-' &&
            character != '.')
            return false;
        parts.scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
    }
    std::string rest = text.substr(colon + 1);
    bool hasQuery = false;
    SplitTail(rest, parts.query, parts.fragment, hasQuery);
    const bool needsHost = DefaultPort(parts.scheme) != -1;
    if (rest.rfind("//", 0) == 0)
    {
        parts.hasAuthority = true;
        const size_t slash = rest.find('/', 2);
        const std::string authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!ParseAuthority(authority, parts, error))
            return false;
        if (needsHost && parts.host.empty())
        {
            error = kBadHost;
            return false;
        }
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    else if (needsHost)
        return false;
    // Only paths after an authority are treated as hierarchical; the rest of "mailto:x" is kept
    // apart from escaping. Backslashes must be turned before the dot segments are removed, or
    // "a\..\b" would pass as a single segment.
    if (parts.hasAuthority)
    {
        for (char& character : rest)
            if (character == '\\')
                character = '/';
        rest = RemoveDotSegments(rest);
    }
    parts.path = EscapeComponent(rest);
    parts.query = EscapeComponent(parts.query);
    parts.fragment = EscapeComponent(parts.fragment);
    if (parts.port < 0)
        parts.port = DefaultPort(parts.scheme);
    return true;
}

// The reference resolved against an absolute base (RFC 3986, section 5.2).
bool Resolve(const UriParts& base, std::string reference, UriParts& target, const char*& error)
{
    // A reference with a scheme of its own stands alone, and the base is not used.
    if (ParseAbsolute(reference, target, error))
        return true;
    // The failed attempt may have left part of a scheme or host in target, so it starts again from
    // empty.
    target = UriParts{};
    target.scheme = base.scheme;
    std::string query;
    std::string fragment;
    bool hasQuery = false;
    SplitTail(reference, query, fragment, hasQuery);
    // A reference such as "//other/x" takes only the scheme from the base. It is put back together
    // and parsed as a whole, again into an emptied target, since ParseAbsolute appends to the
    // scheme.
    if (reference.rfind("//", 0) == 0)
    {
        const std::string text = base.scheme + ":" + reference + query + fragment;
        target = UriParts{};
        return ParseAbsolute(text, target, error);
    }
    target.userInfo = base.userInfo;
    target.host = base.host;
    target.port = base.port;
    target.hasAuthority = base.hasAuthority;
    if (reference.empty())
    {
        target.path = base.path;
        // With an empty path, "#top" keeps the base's query, while "?b=2" replaces it. The base's
        // query is already escaped and is copied as it stands.
        target.query = hasQuery ? EscapeComponent(query) : base.query;
    }
    else
    {
        std::string path = reference;
        if (path[0] != '/')
        {
            const size_t slash = base.path.rfind('/');
            // The last segment of the base path gives way to the reference: "/a/b" with "c" makes
            // "/a/c", and "/a/b/" with "c" makes "/a/b/c".
            path = (slash == std::string::npos ? std::string("/") : base.path.substr(0, slash + 1)) + path;
        }
        target.path = EscapeComponent(RemoveDotSegments(path));
        target.query = EscapeComponent(query);
    }
    // The fragment comes from the reference alone; one on the base is dropped.
    target.fragment = EscapeComponent(fragment);
    return true;
}

corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.data(), text.size());
}

std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

std::string AbsoluteText(const UriParts& parts)
{
    std::string text = parts.scheme + ":";
    if (parts.hasAuthority)
    {
        text += "//";
        if (!parts.userInfo.empty())
            text += parts.userInfo + "@";
        text += parts.host;
        if (parts.port >= 0 && parts.port != DefaultPort(parts.scheme))
            text += ":" + std::to_string(parts.port);
    }
    return text + parts.path + parts.query + parts.fragment;
}

bool IsUnreserved(unsigned char byte)
{
    return std::isalnum(byte) || std::string_view("-_.!~*'()").find(static_cast<char>(byte)) != std::string_view::npos;
}

int HexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// The length of the UTF-8 sequence a lead byte starts (0: not a lead byte).
int Utf8Length(uint8_t lead)
{
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upwards would pass U+10FFFF, so they
    // give 0 like the continuation bytes.
    return lead < 0x80                    ? 1
           : lead >= 0xC2 && lead <= 0xDF ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}
}

Uri* Uri::FromParts(corvane::String* original, const Parts& parts)
{
    auto* uri = static_cast<Uri*>(corvane::NewObject(corvane::ClassOf<Uri>()));
    uri->m_Original = original;
    uri->m_Scheme = Text(parts.scheme);
    uri->m_UserInfo = Text(parts.userInfo);
    uri->m_Host = Text(parts.host);
    uri->m_Port = parts.port;
    uri->m_HasAuthority = parts.hasAuthority;
    uri->m_Path = Text(parts.path);
    uri->m_Query = Text(parts.query);
    uri->m_Fragment = Text(parts.fragment);
    uri->m_IsAbsolute = true;
    return uri;
}

// Relies on TextOf to turn null fields into empty strings. Callers make sure that the Uri is
// absolute beforehand.
Uri::Parts Uri::ToParts()
{
    Parts parts;
    parts.scheme = TextOf(m_Scheme);
    parts.userInfo = TextOf(m_UserInfo);
    parts.host = TextOf(m_Host);
    parts.port = m_Port;
    parts.hasAuthority = m_HasAuthority;
    parts.path = TextOf(m_Path);
    parts.query = TextOf(m_Query);
    parts.fragment = TextOf(m_Fragment);
    return parts;
}

Uri* Uri::New(corvane::String* text, UriKind kind)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("uriString"));
    Parts parts;
    const char* error = kBadFormat;
    const bool absolute = ParseAbsolute(text->ToUtf8(), parts, error);
    if (absolute && kind != UriKind::Relative)
        return FromParts(text, parts);
    // Raises if an absolute URI was demanded but not found, if a relative one was demanded but the
    // text is absolute, or if the text got as far as a bad host or port. Other text that does not
    // parse becomes a relative Uri.
    if (kind == UriKind::Absolute || (absolute && kind == UriKind::Relative) || (!absolute && error != kBadFormat))
        RaiseUriFormat(error);
    auto* relative = static_cast<Uri*>(corvane::NewObject(corvane::ClassOf<Uri>()));
    relative->m_Original = text;
    return relative;
}

Uri* Uri::New(Uri* baseUri, corvane::String* relative)
{
    if (baseUri == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("baseUri"));
    if (relative == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("relativeUri"));
    if (!baseUri->m_IsAbsolute)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "This operation is not supported for a relative URI.\nParameter name: baseUri");
    Parts parts;
    const char* error = kBadFormat;
    if (!Resolve(baseUri->ToParts(), relative->ToUtf8(), parts, error))
        RaiseUriFormat(error);
    // A combined Uri has no text of its own from the caller, so its normalised form serves as the
    // original.
    return FromParts(Text(AbsoluteText(parts)), parts);
}

bool Uri::TryCreate(corvane::String* text, UriKind kind, Uri*& result)
{
    // Cleared first, so that result is null on each path that returns false. Only ScriptThrow is
    // turned into false; other C++ exceptions pass through.
    result = nullptr;
    if (text == nullptr)
        return false;
    try
    {
        result = New(text, kind);
        return true;
    }
    catch (const corvane::ScriptThrow&)
    {
        return false;
    }
}

// Escapes for use inside a component, so "/", "?" and "&" are escaped too. Unlike EscapeComponent
// it does not spare existing escapes: "a b" becomes "a%20b" and "%20" becomes "%2520".
corvane::String* Uri::EscapeDataString(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("stringToEscape"));
    // The limit counts the characters before escaping, and 32766 itself is still accepted; the
    // result may be longer.
    if (text->GetLength() > kMaxEscapedLength)
        RaiseUriFormat("Invalid URI: The Uri string is too long.");
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char character : text->ToUtf8())
    {
        const auto byte = static_cast<unsigned char>(character);
        if (IsUnreserved(byte))
            out.push_back(character);
        else
        {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    }
    return Text(out);
}

corvane::String* Uri::UnescapeDataString(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("stringToUnescape"));
    const char16_t* units = text->GetChars();
    const size_t count = static_cast<size_t>(text->GetLength());
    std::u16string out;
    // The byte of the "%XX" at the index, or -1.
    auto escapedByte = [&](size_t at) {
        // The bound is tested before the units are read, so a "%" or "%4" at the end of the text
        // is no escape.
        if (at + 2 >= count)
            return -1;
        if (units[at] != u'%' || HexValue(units[at + 1]) < 0 || HexValue(units[at + 2]) < 0)
            return -1;
        return HexValue(units[at + 1]) * 16 + HexValue(units[at + 2]);
    };
    for (size_t at = 0; at < count;)
    {
        // Escapes are decoded a whole character at a time. For "%C3%A9" the lead 0xC3 asks for two
        // bytes, 0xA9 has the continuation pattern 10xxxxxx, and the index moves on by 6 units.
        const int lead = escapedByte(at);
        const int length = lead < 0 ? 0 : Utf8Length(static_cast<uint8_t>(lead));
        std::string sequence;
        for (int taken = 0; taken < length; ++taken)
        {
            const int byte = escapedByte(at + 3 * static_cast<size_t>(taken));
            if (byte < 0 || (taken > 0 && (byte & 0xC0) != 0x80))
                break;
            sequence.push_back(static_cast<char>(byte));
        }
        // Plain text and broken sequences both land here. Moving on by one unit copies just the
        // "%" of a bad escape, and its digits follow as ordinary characters.
        if (length == 0 || static_cast<int>(sequence.size()) != length)
        {
            out.push_back(units[at++]);
            continue;
        }
        corvane::String* decoded = corvane::String::New(sequence.data(), sequence.size());
        // The bit tests above let some invalid sequences through, such as the overlong
        // "%E0%80%80"; a replacement character in the decoded string reveals them.
        if (std::u16string_view(decoded->GetChars(), static_cast<size_t>(decoded->GetLength())).find(u'\uFFFD') !=
            std::u16string_view::npos)
        {
            out.push_back(units[at++]); // not valid UTF-8: left escaped
            continue;
        }
        out.append(decoded->GetChars(), static_cast<size_t>(decoded->GetLength()));
        at += 3 * static_cast<size_t>(length);
    }
    return corvane::String::NewUtf16(out.data(), out.size());
}

void Uri::RequireAbsolute()
{
    if (!m_IsAbsolute)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "This operation is not supported for a relative URI.");
}

corvane::String* Uri::get_AbsoluteUri()
{
    RequireAbsolute();
    return Text(AbsoluteText(ToParts()));
}

corvane::String* Uri::get_Scheme()
{
    RequireAbsolute();
    return m_Scheme;
}

corvane::String* Uri::get_Host()
{
    RequireAbsolute();
    return m_Host;
}

corvane::String* Uri::get_UserInfo()
{
    RequireAbsolute();
    return m_UserInfo;
}

int32_t Uri::get_Port()
{
    RequireAbsolute();
    return m_Port;
}

bool Uri::get_IsDefaultPort()
{
    RequireAbsolute();
    // Also true when the scheme has no default port and none was given, as both sides are then -1.
    return m_Port == DefaultPort(TextOf(m_Scheme));
}

corvane::String* Uri::get_AbsolutePath()
{
    RequireAbsolute();
    return m_Path;
}

corvane::String* Uri::get_PathAndQuery()
{
    RequireAbsolute();
    // The query brings its own "?", so no separator is added.
    return corvane::String::Concat(m_Path, m_Query);
}

corvane::String* Uri::get_Query()
{
    RequireAbsolute();
    return m_Query;
}

corvane::String* Uri::get_Fragment()
{
    RequireAbsolute();
    return m_Fragment;
}

corvane::Array<corvane::String*>* Uri::get_Segments()
{
    RequireAbsolute();
    const std::string path = TextOf(m_Path);
    std::vector<std::string> segments;
    for (size_t start = 0; start < path.size();)
    {
        const size_t slash = path.find('/', start);
        // Each segment keeps its closing slash: "/a/b" gives "/", "a/" and "b". An empty path
        // gives an empty array.
        const size_t end = slash == std::string::npos ? path.size() : slash + 1;
        segments.push_back(path.substr(start, end - start));
        start = end;
    }
    auto* array = corvane::Array<corvane::String*>::New(static_cast<int64_t>(segments.size()));
    for (size_t index = 0; index < segments.size(); ++index)
        (*array)[index] = Text(segments[index]);
    return array;
}

corvane::String* Uri::ToString()
{
    return m_IsAbsolute ? get_AbsoluteUri() : m_Original;
}
}

CORVANE_DEFINE_CLASS(System::Uri, corvane::CoreLibrary, "System", "Uri",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Original, corvane::kFieldPrivate), CORVANE_FIELD(m_Scheme, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_UserInfo, corvane::kFieldPrivate), CORVANE_FIELD(m_Host, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Path, corvane::kFieldPrivate), CORVANE_FIELD(m_Query, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Fragment, corvane::kFieldPrivate), CORVANE_FIELD(m_Port, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_HasAuthority, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_IsAbsolute, corvane::kFieldPrivate), CORVANE_METHOD(get_AbsoluteUri),
                     CORVANE_METHOD(get_Host),
                     CORVANE_METHOD(ToString, corvane::kMethodPublic | corvane::kMethodVirtual))
