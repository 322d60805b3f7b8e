#include "ScriptAPI/Networking/WebFormData.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Uri.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstring>
#include <string>

namespace KestrumEngine
{
WebFormData* WebFormData::New()
{
    auto* made = static_cast<WebFormData*>(corvane::NewObject(corvane::ClassOf<WebFormData>()));
    made->fieldNames = System::Collections::Generic::List<corvane::String*>::New();
    made->fieldValues = System::Collections::Generic::List<corvane::String*>::New();
    return made;
}

void WebFormData::AddField(corvane::String* fieldName, corvane::String* value)
{
    if (fieldName == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("fieldName"));
    fieldNames->Add(fieldName);
    fieldValues->Add(value != nullptr ? value : corvane::String::Empty());
}

WebFormData::Headers* WebFormData::get_headers()
{
    auto* headers = Headers::New();
    headers->Add(corvane::String::New(kContentTypeHeader), corvane::String::New(kFormContentType));
    return headers;
}

corvane::Array<uint8_t>* WebFormData::get_data()
{
    std::string body;
    for (int32_t i = 0; i < fieldNames->get_Count(); ++i)
    {
        if (i > 0)
            body += '&';
        body += System::Uri::EscapeDataString(fieldNames->get_Item(i))->ToUtf8() + '=' +
                System::Uri::EscapeDataString(fieldValues->get_Item(i))->ToUtf8();
    }
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(body.size()));
    if (!body.empty())
        std::memcpy(bytes->Data(), body.data(), body.size());
    return bytes;
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::WebFormData, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "WebFormData",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(fieldNames, corvane::kFieldPrivate),
                     CORVANE_FIELD(fieldValues, corvane::kFieldPrivate), CORVANE_METHOD(AddField),
                     CORVANE_METHOD(get_headers), CORVANE_METHOD(get_data))
