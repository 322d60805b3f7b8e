#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Object;
}

// Checks of scene objects and localization keys, each logging what it refuses.
class ObjectChecks : public corvane::Object
{
    CORVANE_CLASS(ObjectChecks, corvane::Object)

    // No object is looked up by text here; the caller falls back to its own search.
    static KestrumEngine::Object* Lookup(corvane::String* text, KestrumEngine::Object* object);
    // Null (a destroyed object counts) or marked as a stand-in in its text form.
    static bool IsNullOrMarked(KestrumEngine::Object* object);
    // A live, unmarked object is logged and the reference cleared.
    static void ClearIfUnmarked(KestrumEngine::Object*& object);
    // A non-empty key the localization has; otherwise logged and false.
    static bool IsLocalizationKey(corvane::String* key);

    static constexpr char kMarker[] = "(stand-in)";
    static constexpr char kUnmarkedBefore[] = "An object that should be a stand-in is not: ";
    static constexpr char kUnmarkedAfter[] = "; the reference is cleared";
    static constexpr char kNoKeyBefore[] = "Not a localization key: \"";
    static constexpr char kNoKeyAfter[] = "\"";
};
