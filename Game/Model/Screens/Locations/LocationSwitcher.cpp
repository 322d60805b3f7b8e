/*
 * Builds the location cache behaviour on a persistent host object and gives callers its interface.
 * The cache is held as a plain behaviour, so calls to it go through Of.
 */
#include "Game/Model/Screens/Locations/LocationSwitcher.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

KestrumEngine::CorvaneBehaviour* LocationSwitcher::Create(corvane::String* hostName)
{
    auto* host = KestrumEngine::GameObject::New(hostName);
    // The class is looked up by name, so this code needs no declaration of it.
    const corvane::Class& cacheClass = GameClassNamed<"LocationCache", KestrumEngine::CorvaneBehaviour>();
    auto* cache = KestrumEngine::StrictCast<KestrumEngine::CorvaneBehaviour>(
        host->AddComponent(KestrumEngine::TypeOfClass(cacheClass)));
    // Initialized before it is returned, so the caller receives an empty cache.
    Of(cache).Initialize();
    KestrumEngine::Object::DontDestroyOnLoad(host);
    return cache;
}

ILocationSwitcher& LocationSwitcher::Of(KestrumEngine::CorvaneBehaviour* cache)
{
    // The cast gives null for a null pointer and for a behaviour without the interface, so
    // Required catches both.
    return corvane::Required(dynamic_cast<ILocationSwitcher*>(cache));
}

CORVANE_DEFINE_CLASS(LocationSwitcher, GameAssembly, "", "LocationSwitcher",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(CurrentChanged, corvane::kFieldPublic))
