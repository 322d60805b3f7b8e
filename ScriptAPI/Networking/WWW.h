#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace KestrumEngine
{
class Texture2D;

// The legacy download object: made with a URL (and a body, which makes it a POST, and headers),
// it starts at once; a coroutine that yields it resumes once it is done. Its answer is read when
// done; reading the headers or the body earlier raises the engine's exception. Dispose aborts a
// running download and frees the engine's side.
class WWW : public corvane::Object
{
    CORVANE_CLASS(WWW, corvane::Object)

    using Headers = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    static WWW* New(corvane::String* url);
    // A null body is a GET. The headers go as name and value pairs, in the dictionary's order.
    static WWW* New(corvane::String* url, corvane::Array<uint8_t>* postData, Headers* headers);

    bool get_isDone();
    // Null or empty when the download succeeded.
    corvane::String* get_error();
    corvane::String* get_url();
    corvane::Array<uint8_t>* get_bytes();
    // The body as UTF-8 text.
    corvane::String* get_text();
    // A new dictionary of the answer's header lines; the status line is under kStatusKey.
    Headers* get_responseHeaders();
    // A new texture of the downloaded image.
    Texture2D* get_texture();
    void Dispose();
    void Finalize() override;

    // The text percent-escaped as UTF-8.
    static corvane::String* EscapeURL(corvane::String* text);

    static constexpr char kStatusKey[] = "Status";
    static constexpr char kNotDoneMessage[] = "WWW is not ready downloading yet";

    // The engine's download; must stay the first field.
    void* m_Ptr = nullptr;

private:
    void RequireDone();
};
}
