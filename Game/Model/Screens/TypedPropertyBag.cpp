/*
 * Creates the bag and its entries and carries out the error reporting for the Set and Get
 * templates in the header. These use SameType to compare the stored type with the asked one; on a
 * difference ReportMismatch builds the text and LogError passes it on.
 */
#include "Game/Model/Screens/TypedPropertyBag.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

TypedPropertyBag::Entry* TypedPropertyBag::Entry::New(System::Type* type, corvane::Object* value)
{
    auto* made = static_cast<Entry*>(corvane::NewObject(corvane::ClassOf<Entry>()));
    made->Type = type;
    made->Value = value;
    return made;
}

TypedPropertyBag* TypedPropertyBag::New(ErrorCallback* onError)
{
    auto* made = static_cast<TypedPropertyBag*>(corvane::NewObject(corvane::ClassOf<TypedPropertyBag>()));
    made->onError = onError;
    made->entries = EntryTable::New();
    return made;
}

void TypedPropertyBag::LogError(corvane::String* text)
{
    KestrumEngine::Debug::LogError(text);
    if (onError != nullptr)
        onError->Invoke(text);
}

bool TypedPropertyBag::SameType(System::Type* first, System::Type* second)
{
    if (first == second)
        return true;
    // Two different Type objects can describe the same class, so the described classes decide when
    // the pointers differ. A null type matches only another null.
    return first != nullptr && second != nullptr && first->GetDescribedClass() == second->GetDescribedClass();
}

void TypedPropertyBag::ReportMismatch(const char* start, corvane::String* key, System::Type* stored,
                                      System::Type* asked)
{
    // A null string or stored type becomes empty text, so reporting still works for them; asked
    // must not be null. For key lives, stored type A and asked type B, a write reports: The
    // property 'lives' holds a A, not a B.
    auto textOf = [](corvane::String* text) { return text != nullptr ? text->ToUtf8() : std::string(); };
    const std::string message = start + textOf(key) + kMismatchAfterKey +
                                (stored != nullptr ? textOf(stored->get_FullName()) : std::string()) +
                                kMismatchAfterOld + textOf(asked->get_FullName()) + kMismatchEnd;
    LogError(corvane::String::New(message.c_str()));
}

CORVANE_DEFINE_CLASS(TypedPropertyBag::Entry, GameAssembly, "", "TypedPropertyBag/Entry", corvane::kClassPublic,
                     CORVANE_FIELD(Type, corvane::kFieldPublic), CORVANE_FIELD(Value, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TypedPropertyBag, GameAssembly, "", "TypedPropertyBag", corvane::kClassPublic,
                     CORVANE_FIELD(onError, corvane::kFieldPrivate), CORVANE_FIELD(entries, corvane::kFieldPrivate),
                     CORVANE_METHOD(SetBool), CORVANE_METHOD(SetInt), CORVANE_METHOD(SetFloat),
                     CORVANE_METHOD(SetString), CORVANE_METHOD(GetBool), CORVANE_METHOD(GetInt),
                     CORVANE_METHOD(GetFloat), CORVANE_METHOD(GetString), CORVANE_METHOD(LogError))
