#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// Placed in a scene, hands its three values to EncryptedPrefs when it starts, then removes itself
// (its object stays).
class EncryptedPrefsSettings : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EncryptedPrefsSettings, KestrumEngine::CorvaneBehaviour)

public:
    void Start();

    // 0 keeps the install's own salt base, which is random per install and kept in the keychain.
    int32_t saltBase = 0;
    bool encryptValues = true;
    bool scrambleValues = true;
};
