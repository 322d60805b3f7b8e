#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
// A form of text fields for a POST: its body is the fields URL-encoded (UTF-8), in the order
// they were added, and its headers name that content type.
class WebFormData : public corvane::Object
{
    CORVANE_CLASS(WebFormData, corvane::Object)

    using Headers = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    static WebFormData* New();
    void AddField(corvane::String* fieldName, corvane::String* value);
    // A new dictionary each time.
    Headers* get_headers();
    corvane::Array<uint8_t>* get_data();

    static constexpr char kContentTypeHeader[] = "Content-Type";
    static constexpr char kFormContentType[] = "application/x-www-form-urlencoded";

    System::Collections::Generic::List<corvane::String*>* fieldNames = nullptr;
    System::Collections::Generic::List<corvane::String*>* fieldValues = nullptr;
};
}
