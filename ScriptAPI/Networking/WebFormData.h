#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

namespace System::Text
{
class Encoding;
}

namespace KestrumEngine
{
// A form of text fields for a POST: its body is the fields URL-encoded in the order they were
// added (names always as UTF-8, values in the encoding each was added with), and its headers name
// that content type.
class WebFormData : public corvane::Object
{
    CORVANE_CLASS(WebFormData, corvane::Object)

    using Headers = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    using Texts = System::Collections::Generic::List<corvane::String*>;
    using ByteArrays = System::Collections::Generic::List<corvane::Array<uint8_t>*>;

    // An empty form; making one draws 40 values from the engine's shared random generator.
    static WebFormData* New();
    // The value as UTF-8.
    void AddTextField(corvane::String* fieldName, corvane::String* value);
    // A null name, value or encoding raises the null-argument or null-reference exception.
    void AddTextField(corvane::String* fieldName, corvane::String* value, System::Text::Encoding* encoding);
    // A new dictionary each time, holding the content type of a url-encoded form.
    Headers* get_headers();
    // The url-encoded body; empty for a form without fields.
    corvane::Array<uint8_t>* get_data();

    static constexpr char kContentTypeHeader[] = "Content-Type";
    static constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
    static constexpr int32_t kBoundaryLength = 40;

    ByteArrays* formData = nullptr;
    Texts* fieldNames = nullptr;
    // Per field: no file name (always null) and the value's content type.
    Texts* fileNames = nullptr;
    Texts* types = nullptr;
    // Letters and digits drawn when the form is made.
    corvane::Array<uint8_t>* boundary = nullptr;
};
}
