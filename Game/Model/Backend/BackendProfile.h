#pragma once

#include "Game/Model/Backend/BackendSessionState.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

namespace KestrumEngine
{
class Object;
}

// Takes whether the profile was reloaded from the backend.
class BackendProfileReloaded : public System::MulticastDelegate
{
    CORVANE_CLASS(BackendProfileReloaded, System::MulticastDelegate)
    void Invoke(bool reloaded);
};

// A player as the game's backend knows them: the identifier, the name shown and a picture.
class BackendProfile : public corvane::Object
{
    CORVANE_CLASS(BackendProfile, corvane::Object)

    static BackendProfile* New(corvane::String* identifier, corvane::String* displayName);

    corvane::String* get_Identifier() { return identifier; }
    corvane::String* get_DisplayName() { return displayName; }
    KestrumEngine::Object* get_Picture() { return picture; }
    // Asks the backend for the profile again. This build has no backend client: the completion
    // always hears false and the profile stays as it is.
    void Reload(BackendProfileReloaded* completion);

    corvane::String* identifier = nullptr;
    corvane::String* displayName = nullptr;
    KestrumEngine::Object* picture = nullptr;
};
