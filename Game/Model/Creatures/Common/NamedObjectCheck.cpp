/*
 * Looks up one scene object by its fixed name and reports whether it is active.
 */
#include "Game/Model/Creatures/Common/NamedObjectCheck.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"

bool NamedObjectCheck::Holds()
{
    KestrumEngine::GameObject* named = NamedObjectRegistry::FindFirst(corvane::String::New(kName));
    // The conversion is tested first, so activity is asked only of an object that passed it.
    return KestrumEngine::Object::op_Implicit(named) && named->get_activeInHierarchy();
}

CORVANE_DEFINE_CLASS(NamedObjectCheck, GameAssembly, "", "NamedObjectCheck", corvane::kClassPublic,
                     CORVANE_METHOD(Holds))
