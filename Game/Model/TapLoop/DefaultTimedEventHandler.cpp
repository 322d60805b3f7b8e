/*
 * Creates the default handler as a runtime object of its registered class; its behaviour lies in
 * the overrides it declares or inherits.
 */
#include "Game/Model/TapLoop/DefaultTimedEventHandler.h"

#include "Game/Base/GameAssembly.h"

DefaultTimedEventHandler* DefaultTimedEventHandler::New()
{
    return static_cast<DefaultTimedEventHandler*>(corvane::NewObject(corvane::ClassOf<DefaultTimedEventHandler>()));
}

CORVANE_DEFINE_CLASS(DefaultTimedEventHandler, GameAssembly, "", "DefaultTimedEventHandler", corvane::kClassPublic)
