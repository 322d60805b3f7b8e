/*
 * Passes a scene load's outcome to the delegate's handlers.
 */
#include "Game/Model/Screens/SceneLoadCompleted.h"

#include "Game/Base/GameAssembly.h"

void SceneLoadCompleted::Invoke(bool loaded)
{
    // The array carries the argument's address, which stays valid for the whole call.
    void* arguments[] = {&loaded};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(SceneLoadCompleted, GameAssembly, "", "SceneLoadCompleted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
