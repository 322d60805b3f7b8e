#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class KeyValueStore;

// Texts kept sealed in a key-value store: AES-256-CBC with a fresh IV per value, then HMAC-SHA-256
// over IV and cipher text (checked before anything is decrypted). The two keys are random, made on
// the first write and kept in the device keychain, never in the store, so a copied preferences
// file reads as noise.
class EncryptedPrefs : public corvane::Object
{
    CORVANE_CLASS(EncryptedPrefs, corvane::Object)

    // False (and a logged error) when the keys cannot be had: nothing is stored then.
    static bool SetString(KeyValueStore* store, corvane::String* key, corvane::String* value);
    // Null when the key holds nothing; also null, with a logged error, when the value cannot be
    // opened (damaged, sealed under other keys, keychain unreadable).
    static corvane::String* GetString(KeyValueStore* store, corvane::String* key);

    static constexpr char kKeychainItem[] = "kestrum.prefs";
    static constexpr char kKeysUnavailable[] = "EncryptedPrefs: the sealing keys are not available; nothing stored";
    static constexpr char kUnreadable[] = "EncryptedPrefs: a sealed value could not be opened";
};
