#include "ScriptAPI/Networking/WWW.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/Uri.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/KestrumException.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

namespace KestrumEngine
{
WWW* WWW::New(corvane::String* url)
{
    return New(url, nullptr, nullptr);
}

WWW* WWW::New(corvane::String* url, corvane::Array<uint8_t>* postData, Headers* headers)
{
    auto* made = static_cast<WWW*>(corvane::NewObject(corvane::ClassOf<WWW>()));
    const int64_t pairs = headers != nullptr ? headers->get_Count() : 0;
    auto* flat = corvane::Array<corvane::String*>::New(pairs * 2);
    if (headers != nullptr)
    {
        size_t at = 0;
        for (auto pair : *headers)
        {
            (*flat)[at++] = pair.key;
            (*flat)[at++] = pair.value;
        }
    }
    KS_INTERNAL_CALL("KestrumEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])",
                     void(WWW*, corvane::String*, corvane::Array<uint8_t>*, corvane::Array<corvane::String*>*))
    (made, url, postData, flat);
    return made;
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

void WWW::RequireDone()
{
    if (!get_isDone())
        corvane::Raise(KestrumException::New(corvane::String::New(kNotDoneMessage)));
}

corvane::Array<uint8_t>* WWW::get_bytes()
{
    RequireDone();
    return KS_INTERNAL_CALL("KestrumEngine.WWW::get_bytes()", corvane::Array<uint8_t> * (WWW*))(this);
}

corvane::String* WWW::get_text()
{
    corvane::Array<uint8_t>* bytes = get_bytes();
    if (bytes == nullptr)
        return corvane::String::Empty();
    return System::Text::Encoding::get_UTF8()->GetString(bytes);
}

WWW::Headers* WWW::get_responseHeaders()
{
    RequireDone();
    const std::string raw =
        KS_INTERNAL_CALL("KestrumEngine.WWW::get_responseHeadersString()", corvane::String * (WWW*))(this)->ToUtf8();
    auto* headers = Headers::New();
    size_t at = 0;
    while (at < raw.size())
    {
        size_t end = raw.find('\n', at);
        if (end == std::string::npos)
            end = raw.size();
        std::string line = raw.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            const size_t valueStart = line.find_first_not_of(' ', colon + 1);
            const std::string value = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
            headers->set_Item(corvane::String::New(line.substr(0, colon).c_str()), corvane::String::New(value.c_str()));
        }
        at = end + 1;
    }
    return headers;
}

Texture2D* WWW::get_texture()
{
    RequireDone();
    return KS_INTERNAL_CALL("KestrumEngine.WWW::GetTexture(System.Boolean)", Texture2D * (WWW*, bool))(this, false);
}

void WWW::Dispose()
{
    KS_INTERNAL_CALL("KestrumEngine.WWW::DestroyWWW(System.Boolean)", void(WWW*, bool))(this, true);
}

void WWW::Finalize()
{
    FinalizeThenBase(*this, [this] {
        KS_INTERNAL_CALL("KestrumEngine.WWW::DestroyWWW(System.Boolean)", void(WWW*, bool))(this, false);
    });
}

corvane::String* WWW::EscapeURL(corvane::String* text)
{
    return System::Uri::EscapeDataString(text);
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::WWW, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "WWW",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::WithReleaseFinalizer(),
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), CORVANE_METHOD(get_isDone),
                     CORVANE_METHOD(get_error), CORVANE_METHOD(get_url), CORVANE_METHOD(get_bytes),
                     CORVANE_METHOD(get_text), CORVANE_METHOD(get_responseHeaders), CORVANE_METHOD(get_texture),
                     CORVANE_METHOD(Dispose), CORVANE_METHOD(EscapeURL))
