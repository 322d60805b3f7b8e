#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace System::Text
{
class Encoding;
}

namespace KestrumEngine
{
class Texture2D;
class WebFormData;

// The legacy download object: made with a URL (and a body, which makes it a POST, and headers),
// it starts at once; a coroutine that yields it resumes once it is done. Its text and headers are
// read when done; reading them earlier raises the engine's exception. Dispose aborts a running
// download and frees the engine's side.
class WWW : public CoroutineYield
{
    CORVANE_CLASS(WWW, CoroutineYield)

    using Headers = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    static WWW* New(corvane::String* url);
    // The form's body and headers; a null form raises the null-reference exception.
    static WWW* New(corvane::String* url, WebFormData* form);
    // A null body is a GET. The headers go as name and value pairs, in the dictionary's order.
    static WWW* New(corvane::String* url, corvane::Array<uint8_t>* postData, Headers* headers);

    // Key, value, key, value... in the dictionary's order; null for a null dictionary.
    static corvane::Array<corvane::String*>* FlattenHeaders(Headers* headers);
    // The encoding of every fixed separator and header text a form writes.
    static System::Text::Encoding* get_FixedTextEncoding();

    bool get_isDone();
    // Null or empty when the download succeeded.
    corvane::String* get_error();
    corvane::String* get_url();
    corvane::Array<uint8_t>* get_bytes();
    // The answer's status line and header lines as the engine received them.
    corvane::String* get_responseHeadersString();
    // The body decoded by the charset of the answer's content type (UTF-8 when it names none or
    // one this library does not know).
    corvane::String* get_text();
    // A new dictionary of the answer's headers, keys upper-cased and compared without regard to
    // case; the status line is under kStatusKey. A later header of a name replaces an earlier one.
    Headers* get_responseHeaders();
    // A new texture of the downloaded image.
    Texture2D* get_texture();
    Texture2D* GetTexture(bool markNonReadable);
    void LoadImageIntoTexture(Texture2D* texture);
    void Dispose();
    void Finalize() override;

    // The text's UTF-8 bytes percent-escaped (space as "+"); null stays null and "" stays "".
    static corvane::String* EscapeUrlText(corvane::String* text);
    // The same in another encoding; a null encoding gives null.
    static corvane::String* EscapeUrlText(corvane::String* text, System::Text::Encoding* encoding);

    // The header text parsed as get_responseHeaders does; a null text raises the argument exception.
    static Headers* ParseHttpHeaderString(corvane::String* input);
    // The charset a content type names, quotes and further parameters cut off; null without one.
    static corvane::String* CharsetOf(corvane::String* contentType);

    static constexpr char kStatusKey[] = "STATUS";
    static constexpr char kStatusLinePrefix[] = "HTTP/";
    static constexpr char kContentTypeKey[] = "CONTENT-TYPE";
    static constexpr char kHeadersNotDoneMessage[] = "WWW is not finished downloading yet";
    static constexpr char kTextNotDoneMessage[] = "WWW is not ready downloading yet";
    static constexpr char kNullHeaderTextMessage[] = "The header text of an answer cannot be null";
    // An answer is outside input: header lines past these limits are dropped with a warning.
    static constexpr int32_t kMaxHeaderCount = 256;
    static constexpr int32_t kMaxHeaderLineLength = 16 * 1024;

    // The engine's download; must stay the first field.
    void* m_Ptr = nullptr;

private:
    static WWW* Start(corvane::String* url, corvane::Array<uint8_t>* postData,
                      corvane::Array<corvane::String*>* flatHeaders);
    void RequireDone(const char* message);
};
}
