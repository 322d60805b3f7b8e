/*
 * Builds player profiles and answers reload requests on the spot, without contacting a backend.
 */
#include "Game/Model/Backend/BackendProfile.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Object.h"

void BackendProfileReloaded::Invoke(bool reloaded)
{
    // A bool is a value type, so the array holds its address; the parameter stays alive until the
    // call below returns.
    void* arguments[] = {&reloaded};
    MulticastDelegate::Invoke(arguments);
}

// The picture is not set here and stays null.
BackendProfile* BackendProfile::New(corvane::String* identifier, corvane::String* displayName)
{
    auto* made = static_cast<BackendProfile*>(corvane::NewObject(corvane::ClassOf<BackendProfile>()));
    made->identifier = identifier;
    made->displayName = displayName;
    return made;
}

// The completion may be null; otherwise it runs before Reload returns, so callers must be ready
// for it at once.
void BackendProfile::Reload(BackendProfileReloaded* completion)
{
    if (completion != nullptr)
        completion->Invoke(false);
}

CORVANE_DEFINE_CLASS(BackendProfileReloaded, GameAssembly, "", "BackendProfileReloaded",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(BackendProfile, GameAssembly, "", "BackendProfile", corvane::kClassPublic,
                     CORVANE_FIELD(identifier, corvane::kFieldPublic),
                     CORVANE_FIELD(displayName, corvane::kFieldPublic), CORVANE_FIELD(picture, corvane::kFieldPublic),
                     CORVANE_METHOD(Reload))
