/*
 * Builds keys from an enumeration member and a text, and writes them out as one string.
 */
#include "Game/Model/Creatures/Common/TypedKey.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/EnumServices.h"

TypedKey* TypedKey::New(const corvane::Class& kindClass, int64_t kind, corvane::String* text)
{
    auto* key = static_cast<TypedKey*>(corvane::NewObject(corvane::ClassOf<TypedKey>()));
    key->kindClass = &kindClass;
    key->keyKind = kind;
    key->text = text;
    return key;
}

corvane::String* TypedKey::ToString()
{
    // Either part may be missing while the separator stays: without a class the result begins with
    // it, and with a null text it ends with it.
    std::string result = kindClass != nullptr ? System::EnumServices::Format(*kindClass, keyKind) : std::string();
    result += kSeparator;
    if (text != nullptr)
        result += text->ToUtf8();
    return corvane::String::New(result.c_str());
}

// The class pointer refers to metadata, not to a managed object, and is not among the registered
// fields.
CORVANE_DEFINE_CLASS(TypedKey, GameAssembly, "", "TypedKey", corvane::kClassPublic,
                     CORVANE_FIELD(keyKind, corvane::kFieldPublic), CORVANE_FIELD(text, corvane::kFieldPublic))
