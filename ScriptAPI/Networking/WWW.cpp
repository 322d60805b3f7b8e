/*
 * Runs a web request through the engine and turns its raw answer into headers and text. The
 * constructors all meet in Start, which hands URL, body and a flat header list to the engine;
 * progress, error and bytes are then read back by internal calls. Headers and text may be read
 * only once the request is done, and both getters raise an exception before that. Reading the text
 * parses the headers first, because the content type may name the charset to decode the bytes
 * with. Nothing parsed is kept, so each read does the work again.
 */
#include "ScriptAPI/Networking/WWW.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/StringComparer.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Logging/KestrumException.h"
#include "ScriptAPI/Networking/URLTranscoder.h"
#include "ScriptAPI/Networking/WebFormData.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>
#include <string_view>

namespace KestrumEngine
{
namespace
{
constexpr char kCharsetName[] = "charset";
constexpr char kUnknownCharsetPrefix[] = "Unsupported charset '";
constexpr char kUnknownCharsetSuffix[] = "' in the content type: the text is read as UTF-8";

corvane::String* Text(std::u16string_view units)
{
    return corvane::String::NewUtf16(units.data(), units.size());
}

std::u16string_view UnitsOf(corvane::String* text)
{
    return {text->GetChars(), static_cast<size_t>(text->GetLength())};
}

bool IsWhiteSpace(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r') || unit == 0x85 || unit == 0xA0;
}

// Returns a narrower view of the same characters without copying. The empty tests guard front and
// back, since a text made up wholly of trimmed characters shrinks to nothing.
std::u16string_view Trimmed(std::u16string_view text, bool (*trims)(char16_t))
{
    while (!text.empty() && trims(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trims(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsQuote(char16_t unit)
{
    return unit == u'"' || unit == u'\'';
}

char16_t LowerAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Where the ASCII name first appears in the text, without regard to ASCII case; npos if nowhere.
size_t FindIgnoringCase(std::u16string_view text, std::string_view name)
{
    // Without this, a short text would still be handled by the loop condition; it just ends the
    // search at once.
    if (name.size() > text.size())
        return std::u16string_view::npos;
    for (size_t at = 0; at + name.size() <= text.size(); ++at)
    {
        size_t matched = 0;
        // Only the text is lowered, so the name must be given in lower case, as kCharsetName is.
        while (matched < name.size() && LowerAscii(text[at + matched]) == static_cast<char16_t>(name[matched]))
            ++matched;
        if (matched == name.size())
            return at;
    }
    return std::u16string_view::npos;
}

// The next line of the text from at, as the class library's string reader splits lines: at "\n",
// "\r" or "\r\n". Advances at past the line end.
std::u16string_view NextLine(std::u16string_view text, size_t& at)
{
    const size_t start = at;
    while (at < text.size() && text[at] != u'\n' && text[at] != u'\r')
        ++at;
    const std::u16string_view line = text.substr(start, at - start);
    // The increment inside the condition steps over either line end; a "\n" straight after "\r"
    // belongs to the same end. In "a\r\nb" the line is "a" and at goes from 1 to 3. At the end of
    // the text nothing is skipped.
    if (at < text.size() && text[at++] == u'\r' && at < text.size() && text[at] == u'\n')
        ++at;
    return line;
}

corvane::String* UpperInvariant(std::u16string_view units)
{
    return Text(units)->ToUpperInvariant();
}

using FlatInit = void(WWW*, corvane::String*, corvane::Array<uint8_t>*, corvane::Array<corvane::String*>*);
}

// The object is allocated first, because InitWWW takes it as its first argument. A null body or
// header list is passed on as null.
WWW* WWW::Start(corvane::String* url, corvane::Array<uint8_t>* postData, corvane::Array<corvane::String*>* flatHeaders)
{
    auto* made = static_cast<WWW*>(corvane::NewObject(corvane::ClassOf<WWW>()));
    KS_INTERNAL_CALL("KestrumEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])", FlatInit)
    (made, url, postData, flatHeaders);
    return made;
}

WWW* WWW::New(corvane::String* url)
{
    return Start(url, nullptr, nullptr);
}

WWW* WWW::New(corvane::String* url, WebFormData* form)
{
    corvane::Required(form);
    return Start(url, form->get_data(), FlattenHeaders(form->get_headers()));
}

WWW* WWW::New(corvane::String* url, corvane::Array<uint8_t>* postData, Headers* headers)
{
    return Start(url, postData, FlattenHeaders(headers));
}

corvane::Array<corvane::String*>* WWW::FlattenHeaders(Headers* headers)
{
    // Null stays null, which is distinct from the empty array that an empty dictionary gives.
    if (headers == nullptr)
        return nullptr;
    // Each header takes two neighbouring slots, name then value: three headers fill six slots,
    // with the names at 0, 2 and 4.
    auto* flat = corvane::Array<corvane::String*>::New(static_cast<int64_t>(headers->get_Count()) * 2);
    int64_t at = 0;
    for (auto pair : *headers)
    {
        (*flat)[at++] = pair.key;
        (*flat)[at++] = pair.value;
    }
    return flat;
}

System::Text::Encoding* WWW::get_FixedTextEncoding()
{
    return System::Text::Encoding::get_ASCII();
}

bool WWW::get_isDone()
{
    return KS_INTERNAL_CALL("KestrumEngine.WWW::get_isDone()", bool(WWW*))(this);
}

corvane::String* WWW::get_error()
{
    return KS_INTERNAL_CALL("KestrumEngine.WWW::get_error()", corvane::String * (WWW*))(this);
}

corvane::String* WWW::get_url()
{
    return KS_INTERNAL_CALL("KestrumEngine.WWW::get_url()", corvane::String * (WWW*))(this);
}

corvane::Array<uint8_t>* WWW::get_bytes()
{
    return KS_INTERNAL_CALL("KestrumEngine.WWW::get_bytes()", corvane::Array<uint8_t> * (WWW*))(this);
}

corvane::String* WWW::get_responseHeadersString()
{
    return KS_INTERNAL_CALL("KestrumEngine.WWW::get_responseHeadersString()", corvane::String * (WWW*))(this);
}

// The shared gate of the getters that need a finished request; the message tells the caller which
// one was read too early.
void WWW::RequireDone(const char* message)
{
    if (!get_isDone())
        corvane::Raise(KestrumException::New(corvane::String::New(message)));
}

WWW::Headers* WWW::ParseHttpHeaderString(corvane::String* input)
{
    // Null raises, while an empty text skips the loop and gives an empty dictionary.
    if (input == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                kNullHeaderTextMessage);
    // Lookups ignore case, and names are also stored in upper case, so code that enumerates the
    // keys sees one spelling.
    auto* headers = Headers::New(System::StringComparer::get_OrdinalIgnoreCase());
    const std::u16string_view text = UnitsOf(input);
    // Widened to UTF-16 to compare with the line. The -1 leaves out the terminating zero, which
    // would otherwise keep the prefix from matching.
    const std::u16string statusPrefix(kStatusLinePrefix, kStatusLinePrefix + sizeof(kStatusLinePrefix) - 1);
    bool warnedLength = false;
    bool warnedCount = false;
    size_t at = 0;
    // A continue still runs the loop's last clause, so first holds for the opening line alone,
    // even if that line is dropped.
    for (bool first = true; at < text.size(); first = false)
    {
        const std::u16string_view line = NextLine(text, at);
        // An overlong line is skipped and parsing goes on; the flag limits the warning to one per
        // call.
        if (line.size() > static_cast<size_t>(kMaxHeaderLineLength))
        {
            if (!warnedLength)
                Debug::LogWarning(corvane::String::New("A response header line longer than the limit was dropped"));
            warnedLength = true;
            continue;
        }
        // Counts distinct names, the status entry included, so a repeated header does not use up
        // the limit. Reaching it ends the parsing, unlike an overlong line.
        if (headers->get_Count() >= kMaxHeaderCount)
        {
            if (!warnedCount)
                Debug::LogWarning(corvane::String::New("Response headers past the limit were dropped"));
            warnedCount = true;
            break;
        }
        // The status line is kept whole under its own key and must be handled before the separator
        // search, which is meant for name and value pairs. A line shorter than the prefix simply
        // compares unequal.
        if (first && line.substr(0, statusPrefix.size()) == statusPrefix)
        {
            headers->set_Item(corvane::String::New(kStatusKey), Text(line));
            continue;
        }
        // The first colon followed by a space splits the line, so later ones stay in the value.
        // "Content-Type: text/html" splits at 12, giving the key "CONTENT-TYPE" and the value from
        // 14 on, "text/html". Lines without the pair, blank ones included, are skipped.
        const size_t separator = line.find(u": ");
        if (separator == std::u16string_view::npos)
            continue;
        // Setting the item replaces an earlier value, so of several headers with one name the last
        // is kept.
        headers->set_Item(UpperInvariant(line.substr(0, separator)), Text(line.substr(separator + 2)));
    }
    return headers;
}

WWW::Headers* WWW::get_responseHeaders()
{
    RequireDone(kHeadersNotDoneMessage);
    return ParseHttpHeaderString(get_responseHeadersString());
}

// Null means that no charset is named, which get_text takes as leave to keep UTF-8.
corvane::String* WWW::CharsetOf(corvane::String* contentType)
{
    if (contentType == nullptr)
        return nullptr;
    const std::u16string_view text = UnitsOf(contentType);
    const size_t name = FindIgnoringCase(text, kCharsetName);
    if (name == std::u16string_view::npos)
        return nullptr;
    // The search starts just past the name, so spaces before the equals sign do no harm. In
    // "text/html; charset=utf-8" the name is found at 11 and the sign at 18.
    const size_t equals = text.find(u'=', name + sizeof(kCharsetName) - 1);
    if (equals == std::u16string_view::npos)
        return nullptr;
    // Cut at the next parameter first, so that a quoted value followed by one keeps its name.
    std::u16string_view value = text.substr(equals + 1);
    // When no semicolon follows, find gives npos and substr keeps the whole rest.
    value = value.substr(0, value.find(u';'));
    // The order matters: outer white space hides the quotes, and the quotes hide any white space
    // inside them. The value " 'utf-8 ' " becomes "'utf-8 '", then "utf-8 ", then "utf-8".
    value = Trimmed(Trimmed(Trimmed(value, IsWhiteSpace), IsQuote), IsWhiteSpace);
    return Text(value);
}

corvane::String* WWW::get_text()
{
    RequireDone(kTextNotDoneMessage);
    // Stays in force when there is no content type, no charset in it, or one that is not known.
    System::Text::Encoding* encoding = System::Text::Encoding::get_UTF8();
    corvane::String* contentType = nullptr;
    if (get_responseHeaders()->TryGetValue(corvane::String::New(kContentTypeKey), &contentType))
    {
        if (corvane::String* charset = CharsetOf(contentType))
        {
            try
            {
                // If this raises, the assignment does not happen and encoding is still UTF-8, so
                // an unknown charset costs a log line and not the whole text.
                encoding = System::Text::Encoding::GetEncoding(charset);
            }
            catch (const corvane::ScriptThrow&)
            {
                Debug::Log(corvane::String::Concat(corvane::String::New(kUnknownCharsetPrefix), charset,
                                                   corvane::String::New(kUnknownCharsetSuffix)));
            }
        }
    }
    corvane::Array<uint8_t>* bytes = get_bytes();
    // A missing body reads as empty text, so the caller gets a string either way.
    if (bytes == nullptr)
        return corvane::String::Empty();
    return encoding->GetString(bytes);
}

Texture2D* WWW::get_texture()
{
    return GetTexture(false);
}

Texture2D* WWW::GetTexture(bool markNonReadable)
{
    return KS_INTERNAL_CALL("KestrumEngine.WWW::GetTexture(System.Boolean)", Texture2D * (WWW*, bool))(this,
                                                                                                       markNonReadable);
}

void WWW::LoadImageIntoTexture(Texture2D* texture)
{
    KS_INTERNAL_CALL("KestrumEngine.WWW::LoadImageIntoTexture(KestrumEngine.Texture2D)", void(WWW*, Texture2D*))
    (this, texture);
}

void WWW::Dispose()
{
    // Finalize makes the same call with false; the flag is the only difference between the two
    // releases.
    KS_INTERNAL_CALL("KestrumEngine.WWW::DestroyWWW(System.Boolean)", void(WWW*, bool))(this, true);
}

void WWW::Finalize()
{
    FinalizeThenBase(*this, [this] {
        KS_INTERNAL_CALL("KestrumEngine.WWW::DestroyWWW(System.Boolean)", void(WWW*, bool))(this, false);
    });
}

corvane::String* WWW::EscapeUrlText(corvane::String* text)
{
    return EscapeUrlText(text, System::Text::Encoding::get_UTF8());
}

corvane::String* WWW::EscapeUrlText(corvane::String* text, System::Text::Encoding* encoding)
{
    // The order of the checks sets the result: null text gives null, and empty text gives an empty
    // string even without an encoding. Only then does a null encoding give null. With UTF-8, "a
    // b&c" becomes "a+b%26c".
    if (text == nullptr)
        return nullptr;
    if (text->GetLength() == 0)
        return corvane::String::Empty();
    if (encoding == nullptr)
        return nullptr;
    return URLTranscoder::URLEncode(text, encoding);
}
}

using EscapeWithEncoding = corvane::String* (*)(corvane::String*, System::Text::Encoding*);
using EscapeUtf8 = corvane::String* (*)(corvane::String*);

// EscapeUrlText is registered twice under one name, and the casts pick the overload for each
// entry.
CORVANE_DEFINE_CLASS(KestrumEngine::WWW, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "WWW",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::WithReleaseFinalizer(),
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), CORVANE_METHOD(get_isDone),
                     CORVANE_METHOD(get_error), CORVANE_METHOD(get_url), CORVANE_METHOD(get_bytes),
                     CORVANE_METHOD(get_responseHeadersString), CORVANE_METHOD(get_text),
                     CORVANE_METHOD(get_responseHeaders), CORVANE_METHOD(get_texture), CORVANE_METHOD(GetTexture),
                     CORVANE_METHOD(LoadImageIntoTexture), CORVANE_METHOD(Dispose), CORVANE_METHOD(FlattenHeaders),
                     CORVANE_METHOD(get_FixedTextEncoding),
                     CORVANE_METHOD_NAMED("EscapeUrlText", static_cast<EscapeUtf8>(&KestrumEngine::WWW::EscapeUrlText)),
                     CORVANE_METHOD_NAMED("EscapeUrlText",
                                          static_cast<EscapeWithEncoding>(&KestrumEngine::WWW::EscapeUrlText)))
