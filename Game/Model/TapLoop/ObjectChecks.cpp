/*
 * Checks object references and localization keys, and logs an error for those it refuses.
 * ClearIfUnmarked builds on IsNullOrMarked and changes the caller's reference, while the other
 * checks only answer.
 */
#include "Game/Model/TapLoop/ObjectChecks.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Object.h"

namespace
{
corvane::String* CheckText(const char* text)
{
    return corvane::String::New(text);
}
}

KestrumEngine::Object* ObjectChecks::Lookup(corvane::String*, KestrumEngine::Object*)
{
    return nullptr;
}

bool ObjectChecks::IsNullOrMarked(KestrumEngine::Object* object)
{
    // The engine's own equality is used because it also treats a destroyed object as null, so
    // ToString is not called on one.
    if (KestrumEngine::Object::op_Equality(object, nullptr))
        return true;
    corvane::String* text = object->ToString();
    return text != nullptr && text->Contains(CheckText(kMarker));
}

void ObjectChecks::ClearIfUnmarked(KestrumEngine::Object*& object)
{
    if (IsNullOrMarked(object))
        return;
    // The name has to be read before the reference is cleared.
    GameLog::Error(corvane::String::Concat(CheckText(kUnmarkedBefore), object->get_name(), CheckText(kUnmarkedAfter)));
    object = nullptr;
}

bool ObjectChecks::IsLocalizationKey(corvane::String* key)
{
    // The order matters: the length is read only from a non-null key, and the localization is
    // asked only about a non-empty one.
    if (key != nullptr && key->get_Length() > 0 && Localization::Exists(key))
        return true;
    GameLog::Error(corvane::String::Concat(CheckText(kNoKeyBefore), key != nullptr ? key : corvane::String::Empty(),
                                           CheckText(kNoKeyAfter)));
    return false;
}

CORVANE_DEFINE_CLASS(ObjectChecks, GameAssembly, "", "ObjectChecks", corvane::kClassPublic, CORVANE_METHOD(Lookup),
                     CORVANE_METHOD(IsNullOrMarked), CORVANE_METHOD(IsLocalizationKey))
