/*
 * Collects text fields for a POST and turns them into a url-encoded body with a matching
 * content-type header. A form keeps its fields in four parallel lists, so one index means the same
 * field in each of them. Adding a field encodes its value at once, while the name stays a string
 * until the body is built. Building the body reads the lists without changing them, so more fields
 * can be added afterwards and the body asked for again.
 */
#include "ScriptAPI/Networking/WebFormData.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Encoding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Networking/URLTranscoder.h"
#include "ScriptAPI/Services/Random.h"

#include <cstring>
#include <string>
#include <vector>

namespace KestrumEngine
{
namespace
{
constexpr char kPairSeparator[] = "&";
constexpr char kNameValueSeparator[] = "=";
// The encoding's web name is appended to this: a web name of utf-8 gives "text/plain;
// charset=utf-8".
constexpr char kTextTypePrefix[] = "text/plain; charset=";

// A letter or digit from a draw in [48, 110): 48-57 are the digits, 58-83 shift to A-Z and
// 84-109 to a-z.
uint8_t BoundaryCharacter(int32_t draw)
{
    // The order of the two tests matters, as the second sees the already shifted value. A draw of
    // 58 becomes 65 (A) and stops there; 84 becomes 91, passes the second test too and ends at 97
    // (a); 109 ends at 122 (z).
    if (draw > 57)
        draw += 7;
    if (draw > 90)
        draw += 6;
    return static_cast<uint8_t>(draw);
}

// Copies the bytes to the end of the body. The array must not be null; an empty one adds nothing.
void Append(std::vector<uint8_t>& body, corvane::Array<uint8_t>* bytes)
{
    body.insert(body.end(), bytes->Data(), bytes->Data() + bytes->get_Length());
}
}

WebFormData* WebFormData::New()
{
    auto* made = static_cast<WebFormData*>(corvane::NewObject(corvane::ClassOf<WebFormData>()));
    made->formData = ByteArrays::New();
    made->fieldNames = Texts::New();
    made->fileNames = Texts::New();
    made->types = Texts::New();
    made->boundary = corvane::Array<uint8_t>::New(kBoundaryLength);
    // The upper bound of 110 is exclusive, which keeps the largest draw at 109 and so the last
    // character at z.
    for (int32_t index = 0; index < kBoundaryLength; ++index)
        (*made->boundary)[index] = BoundaryCharacter(Random::Range(48, 110));
    return made;
}

void WebFormData::AddTextField(corvane::String* fieldName, corvane::String* value)
{
    AddTextField(fieldName, value, System::Text::Encoding::get_UTF8());
}

void WebFormData::AddTextField(corvane::String* fieldName, corvane::String* value, System::Text::Encoding* encoding)
{
    if (fieldName == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("fieldName"));
    // Encoded before any list is touched: if a null encoding or value raises here, the four lists
    // keep equal lengths.
    corvane::Array<uint8_t>* bytes = corvane::Required(encoding).GetBytes(value);
    fieldNames->Add(fieldName);
    // A text field has no file name, but the null entry is still needed to keep this list in step
    // with the others.
    fileNames->Add(nullptr);
    formData->Add(bytes);
    types->Add(corvane::String::Concat(corvane::String::New(kTextTypePrefix), encoding->get_WebName()));
}

WebFormData::Headers* WebFormData::get_headers()
{
    auto* headers = Headers::New();
    headers->set_Item(corvane::String::New(kContentTypeHeader), corvane::String::New(kFormContentType));
    return headers;
}

corvane::Array<uint8_t>* WebFormData::get_data()
{
    System::Text::Encoding* ascii = System::Text::Encoding::get_ASCII();
    corvane::Array<uint8_t>* pairSeparator = ascii->GetBytes(corvane::String::New(kPairSeparator));
    corvane::Array<uint8_t>* nameValueSeparator = ascii->GetBytes(corvane::String::New(kNameValueSeparator));
    std::vector<uint8_t> body;
    body.reserve(1024);
    for (int32_t index = 0; index < formData->get_Count(); ++index)
    {
        // The name is escaped after its conversion to UTF-8, whereas the value was already turned
        // into bytes when it was added and is escaped as it stands.
        corvane::Array<uint8_t>* name =
            URLTranscoder::URLEncode(System::Text::Encoding::get_UTF8()->GetBytes(fieldNames->get_Item(index)));
        corvane::Array<uint8_t>* value = URLTranscoder::URLEncode(formData->get_Item(index));
        // The separator goes before each field but the first, so none trails: a with 1 and b with
        // 2 give "a=1&b=2".
        if (index > 0)
            Append(body, pairSeparator);
        Append(body, name);
        Append(body, nameValueSeparator);
        Append(body, value);
    }
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(body.size()));
    // Each field writes at least its "=", so the body is empty only for a form without fields;
    // that gives a zero-length array, not null.
    if (!body.empty())
        std::memcpy(bytes->Data(), body.data(), body.size());
    return bytes;
}
}

// The field names are given twice under one method name, so the casts are needed to pick each
// AddTextField overload.
CORVANE_DEFINE_CLASS(
    KestrumEngine::WebFormData, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "WebFormData",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(formData, corvane::kFieldPrivate),
    CORVANE_FIELD(fieldNames, corvane::kFieldPrivate), CORVANE_FIELD(fileNames, corvane::kFieldPrivate),
    CORVANE_FIELD(types, corvane::kFieldPrivate), CORVANE_FIELD(boundary, corvane::kFieldPrivate),
    CORVANE_METHOD_NAMED("AddTextField",
                         static_cast<void (KestrumEngine::WebFormData::*)(corvane::String*, corvane::String*)>(
                             &KestrumEngine::WebFormData::AddTextField)),
    CORVANE_METHOD_NAMED(
        "AddTextField",
        static_cast<void (KestrumEngine::WebFormData::*)(corvane::String*, corvane::String*, System::Text::Encoding*)>(
            &KestrumEngine::WebFormData::AddTextField)),
    CORVANE_METHOD(get_headers), CORVANE_METHOD(get_data))
