/*
 * Compares the object's position with the one kept from the last check and raises Moved on a
 * difference, whenever a caller runs RefreshOnMove.
 */
#include "Game/Views/Scenes/Views/PositionWatcher.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/Transform.h"

void PositionWatcher::Awake()
{
    lastPosition = get_transform()->get_position();
}

bool PositionWatcher::RefreshOnMove()
{
    const KestrumEngine::Vector3 position = get_transform()->get_position();
    if (position == lastPosition)
        return false;
    // Stored before Moved runs, so a handler that calls RefreshOnMove again finds no difference.
    lastPosition = position;
    if (Moved != nullptr)
        Moved->Invoke();
    return true;
}

CORVANE_DEFINE_CLASS(PositionWatcher, GameAssembly, "", "PositionWatcher", corvane::kClassPublic,
                     CORVANE_FIELD(lastPosition, corvane::kFieldPrivate), CORVANE_FIELD(Moved, corvane::kFieldPublic),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(RefreshOnMove))
