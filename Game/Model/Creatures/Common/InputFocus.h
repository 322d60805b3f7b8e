#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericHashSet.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}

// The process-wide gate on player input: a lock that blocks everything, a focus owner that alone
// (with its children) gets input while it holds the focus, and objects allowed through the focus
// (with their children). A destroyed owner or object counts as none.
class InputFocus : public corvane::Object
{
    CORVANE_CLASS(InputFocus, corvane::Object)

    using ObjectSet = System::Collections::Generic::HashSet<KestrumEngine::GameObject*>;

    static bool get_Locked() { return Locked; }
    static void set_Locked(bool locked) { Locked = locked; }
    static bool get_HasOwner();
    // Some input is filtered: locked, or an owner holds the focus.
    static bool get_IsRestricted();
    // Whether the target may receive input now; an event that hits nothing (null) is never filtered.
    static bool AllowsInput(KestrumEngine::GameObject* target);
    // AllowsInput; a refused target is set to null, so the caller treats the event as hitting nothing.
    static bool FilterTarget(KestrumEngine::GameObject*& target);
    // Takes the focus when nobody holds it; a second owner is refused with a warning naming both.
    static bool TryAcquire(KestrumEngine::GameObject* object);
    // Drops the owner, whoever holds it.
    static void Release();
    static void Allow(KestrumEngine::GameObject* object);
    static void Disallow(KestrumEngine::GameObject* object);

    static inline bool Locked = false;
    static inline KestrumEngine::GameObject* Owner = nullptr;
    static inline ObjectSet* allowedObjects = nullptr;

    static constexpr char kNullOwnerWarning[] = "InputFocus.TryAcquire was given no object.";
    static constexpr char kBusyWarningStart[] = "InputFocus: ";
    static constexpr char kBusyWarningMiddle[] = " cannot take the input focus: ";
    static constexpr char kBusyWarningEnd[] = " holds it.";
    static constexpr char kNoObjectName[] = "(none)";

private:
    static void InitializeClass();
    static ObjectSet* Allowed();
    // Whether the transform or one of its parents belongs to an allowed object.
    static bool IsInAllowedSet(KestrumEngine::Transform* transform);
};
