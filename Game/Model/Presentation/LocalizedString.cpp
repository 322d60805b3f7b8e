/*
 * Turns a stored key into display text at the moment it is asked for. Each conversion reads the
 * current key and looks it up through Localization, so no text is kept here and a changed key
 * shows in the next call. The instance conversions differ only in the lookup they use, while the
 * static one also accepts a null object.
 */
#include "Game/Model/Presentation/LocalizedString.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

LocalizedString* LocalizedString::New(corvane::String* key)
{
    auto* text = static_cast<LocalizedString*>(corvane::NewObject(corvane::ClassOf<LocalizedString>()));
    text->key = key;
    return text;
}

corvane::String* LocalizedString::ToString()
{
    return corvane::String::IsNullOrEmpty(key) ? corvane::String::Empty() : Localization::Get(key);
}

corvane::String* LocalizedString::ToString(corvane::Array<corvane::Object*>* arguments)
{
    return corvane::String::IsNullOrEmpty(key) ? corvane::String::Empty() : Localization::GetWithArgs(key, arguments);
}

corvane::String* LocalizedString::ToString(Localization::Texts* namedArguments)
{
    return corvane::String::IsNullOrEmpty(key) ? corvane::String::Empty()
                                               : Localization::GetWithNamedArgs(key, namedArguments);
}

// The zero-length array sends the key through GetWithArgs rather than Get, so the result can
// differ from that of the ToString without parameters.
corvane::String* LocalizedString::op_Implicit(LocalizedString* text)
{
    if (text == nullptr)
        return corvane::String::Empty();
    return text->ToString(corvane::Array<corvane::Object*>::New(0));
}

// Each static_cast picks one overload, because the bare address of ToString would be ambiguous;
// all three are registered under the same name.
CORVANE_DEFINE_CLASS(
    LocalizedString, GameAssembly, "", "LocalizedString", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(key, corvane::kFieldPublic),
    CORVANE_METHOD_NAMED("ToString", static_cast<corvane::String* (LocalizedString::*)()>(&LocalizedString::ToString)),
    CORVANE_METHOD_NAMED("ToString",
                         static_cast<corvane::String* (LocalizedString::*)(corvane::Array<corvane::Object*>*)>(
                             &LocalizedString::ToString)),
    CORVANE_METHOD_NAMED("ToString", static_cast<corvane::String* (LocalizedString::*)(Localization::Texts*)>(
                                         &LocalizedString::ToString)),
    CORVANE_METHOD(op_Implicit))
