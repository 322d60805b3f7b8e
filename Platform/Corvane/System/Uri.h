#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace System
{
enum class UriKind : int32_t
{
    RelativeOrAbsolute = 0,
    Absolute = 1,
    Relative = 2,
};

// System.Uri: absolute URIs split into scheme, user information, host, port, path, query and
// fragment (the path with its dot segments removed, characters a URI cannot hold escaped), and
// relative references kept as given until resolved against a base. Malformed text raises
// System.UriFormatException; members that need an absolute URI raise
// System.InvalidOperationException on a relative one.
class Uri : public corvane::Object
{
    CORVANE_CLASS(Uri, corvane::Object)

public:
    static Uri* New(corvane::String* text, UriKind kind = UriKind::Absolute);
    // The reference resolved against the absolute base (RFC 3986 resolution).
    static Uri* New(Uri* baseUri, corvane::String* relative);
    static bool TryCreate(corvane::String* text, UriKind kind, Uri*& result);

    // Escapes every character outside the unreserved set as UTF-8 "%XX"; longer text than 32766
    // characters raises System.UriFormatException. The unreserved set is the older one of RFC 2396
    // (letters, digits and -_.!~*'()), as the desktop profile the game targets has it.
    static corvane::String* EscapeDataString(corvane::String* text);
    // Decodes "%XX" sequences that form UTF-8; anything else stays as written.
    static corvane::String* UnescapeDataString(corvane::String* text);

    bool get_IsAbsoluteUri() { return m_IsAbsolute; }
    corvane::String* get_OriginalString() { return m_Original; }
    corvane::String* get_AbsoluteUri();
    corvane::String* get_Scheme();
    corvane::String* get_Host();
    corvane::String* get_UserInfo();
    // The explicit port, or the scheme's default one (-1 when it has none).
    int32_t get_Port();
    bool get_IsDefaultPort();
    corvane::String* get_AbsolutePath();
    corvane::String* get_PathAndQuery();
    // "?a=b", or empty.
    corvane::String* get_Query();
    // "#part", or empty.
    corvane::String* get_Fragment();
    // The path's segments, each keeping its trailing slash: "/a/b" gives "/", "a/", "b".
    corvane::Array<corvane::String*>* get_Segments();
    // The absolute text of an absolute URI, the original text of a relative one.
    corvane::String* ToString();

    // The parser's record of an absolute URI (defined beside the parser).
    struct Parts;

private:
    static Uri* FromParts(corvane::String* original, const Parts& parts);
    Parts ToParts();
    void RequireAbsolute();

    corvane::String* m_Original = nullptr;
    corvane::String* m_Scheme = nullptr;
    corvane::String* m_UserInfo = nullptr;
    corvane::String* m_Host = nullptr;
    corvane::String* m_Path = nullptr;
    corvane::String* m_Query = nullptr;
    corvane::String* m_Fragment = nullptr;
    int32_t m_Port = -1;
    bool m_HasAuthority = false;
    bool m_IsAbsolute = false;
};
}
