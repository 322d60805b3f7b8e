/*
 * Decides which game objects may receive input, from three pieces of static state: the lock, the
 * owner and the allowed set. AllowsInput tests them in that order, and FilterTarget applies its
 * answer to an event's target. Owners come and go through TryAcquire and Release, while the
 * allowed set has its own calls and outlives any one owner.
 */
#include "Game/Model/Creatures/Common/InputFocus.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Ref.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::GameObject;
using KestrumEngine::Ref;
using KestrumEngine::Transform;

void InputFocus::InitializeClass()
{
    allowedObjects = ObjectSet::New();
}

InputFocus::ObjectSet* InputFocus::Allowed()
{
    // Makes sure InitializeClass has created the set before it is used, so reach allowedObjects
    // through this method.
    corvane::EnsureClassInitialized(corvane::ClassOf<InputFocus>());
    return allowedObjects;
}

bool InputFocus::get_HasOwner()
{
    // Ref makes the comparison count a destroyed object as null, which the bare pointer would not.
    return Ref<GameObject>(Owner) != nullptr;
}

bool InputFocus::get_IsRestricted()
{
    return Locked || get_HasOwner();
}

bool InputFocus::AllowsInput(GameObject* target)
{
    // The lock comes before all else, so even the owner and a null target are refused.
    if (Locked)
        return false;
    const Ref<GameObject> owner(Owner);
    if (owner == nullptr)
        return true;
    const Ref<GameObject> candidate(target);
    // Past this line the target is a live object, so its transform can be read.
    if (candidate == owner || candidate == nullptr)
        return true;
    Transform* transform = target->get_transform();
    // Either is enough: an allowed object or one of its descendants, or a descendant of the owner.
    return IsInAllowedSet(transform) || transform->IsChildOf(Owner->get_transform());
}

bool InputFocus::FilterTarget(GameObject*& target)
{
    if (AllowsInput(target))
        return true;
    target = nullptr;
    return false;
}

bool InputFocus::TryAcquire(GameObject* object)
{
    const Ref<GameObject> candidate(object);
    // A null object only brings a warning here; the call goes on.
    if (candidate == nullptr)
        GameLog::Warning(corvane::String::New(kNullOwnerWarning));
    // An owner that has been destroyed no longer counts, so its place can be taken without
    // Release. A live owner asking again is refused like anyone else.
    if (!get_HasOwner())
    {
        Owner = object;
        return true;
    }
    // The name is read only from a live object; otherwise the message shows (none).
    corvane::String* name = candidate == nullptr ? corvane::String::New(kNoObjectName) : object->get_name();
    GameLog::Warning(corvane::String::Concat(corvane::String::Concat(corvane::String::New(kBusyWarningStart), name,
                                                                     corvane::String::New(kBusyWarningMiddle)),
                                             Owner->get_name(), corvane::String::New(kBusyWarningEnd)));
    return false;
}

void InputFocus::Release()
{
    Owner = nullptr;
}

// The set keeps no count: two calls for one object are undone by a single Disallow.
void InputFocus::Allow(GameObject* object)
{
    if (Ref<GameObject>(object) != nullptr)
        Allowed()->Add(object);
}

void InputFocus::Disallow(GameObject* object)
{
    // There is no test for a live object, so one destroyed since it was allowed can still be taken
    // out.
    Allowed()->Remove(object);
}

bool InputFocus::IsInAllowedSet(Transform* transform)
{
    ObjectSet* allowed = Allowed();
    // Spares the walk up the hierarchy when nothing is allowed.
    if (allowed->get_Count() == 0)
        return false;
    // Starts at the transform itself and ends after the root, whose parent is null; the cost grows
    // with the depth of the target.
    for (Ref<Transform> current(transform); current != nullptr; current = current->get_parent())
    {
        if (allowed->Contains(current->get_gameObject()))
            return true;
    }
    return false;
}

CORVANE_DEFINE_CLASS(InputFocus, GameAssembly, "", "InputFocus",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(Locked, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Owner, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(allowedObjects, corvane::kFieldPrivate),
                     corvane::WithInitializer(&InputFocus::InitializeClass), CORVANE_METHOD(get_Locked),
                     CORVANE_METHOD(set_Locked), CORVANE_METHOD(get_HasOwner), CORVANE_METHOD(get_IsRestricted),
                     CORVANE_METHOD(AllowsInput), CORVANE_METHOD(TryAcquire), CORVANE_METHOD(Release),
                     CORVANE_METHOD(Allow), CORVANE_METHOD(Disallow))
