#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The profile sample's witness: it scripts the social client to restore the sample's user (with a
// name and a picture address in the user's reply), opens the social profile screen, starts the
// social login and logs "ProfileProbe: screen open 1, logged in 1, greeting 0, frame 0" whenever
// what it sees changes.
class ProfileProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ProfileProbe, KestrumEngine::CorvaneBehaviour)

    // Scripts the client before anything asks it.
    void Awake();
    void Start();
    void Update();

    corvane::String* userId = nullptr;
    corvane::String* userName = nullptr;
    corvane::String* lastLine = nullptr;
};
}
