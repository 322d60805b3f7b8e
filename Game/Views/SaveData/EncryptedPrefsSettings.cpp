/*
 * Copies one component's settings into the static EncryptedPrefs, once, at Start; changing the
 * fields afterwards has no effect.
 */
#include "Game/Views/SaveData/EncryptedPrefsSettings.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/EncryptedPrefs.h"

void EncryptedPrefsSettings::Start()
{
    if (saltBase != 0)
        EncryptedPrefs::SetSaltBase(saltBase);
    // Both switches are handed over even at their default of true, so they replace whatever was
    // set earlier.
    EncryptedPrefs::SetEncryptValues(encryptValues);
    EncryptedPrefs::SetScrambleValues(scrambleValues);
    KestrumEngine::Object::Destroy(this);
}

CORVANE_DEFINE_CLASS(EncryptedPrefsSettings, GameAssembly, "", "EncryptedPrefsSettings", corvane::kClassPublic,
                     CORVANE_FIELD(saltBase, corvane::kFieldPublic),
                     CORVANE_FIELD(encryptValues, corvane::kFieldPublic),
                     CORVANE_FIELD(scrambleValues, corvane::kFieldPublic), CORVANE_METHOD(Start))
