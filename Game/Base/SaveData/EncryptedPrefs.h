#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>
#include <string>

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

    // Values in the engine's preferences under hashed key names ("HashKey": 32 lower-case hex digits
    // of the key's MD5), each value scrambled with a number made from its key and enciphered with
    // AES under a password made from the key. This hides names and values from a casual look at the
    // preferences file; it is obfuscation, not protection: nothing tells a changed value from a
    // written one. The salt base and the key-derivation salt are random per install, made on first
    // use and kept in the keychain.
    static bool HasKey(corvane::String* key);
    static void DeleteKey(corvane::String* key);
    // Deletes the keys written through this class (an index entry in the preferences lists their
    // hashed names); the rest of the preferences stays.
    static void DeleteAll();
    static void Save();
    static void SetInt(corvane::String* key, int32_t value);
    // The default when the key is absent or its value cannot be read (logged, naming the key).
    static int32_t GetInt(corvane::String* key, int32_t defaultValue);
    static int32_t GetInt(corvane::String* key) { return GetInt(key, 0); }
    // A null value is stored as the empty text.
    static void SetString(corvane::String* key, corvane::String* value);
    static corvane::String* GetString(corvane::String* key, corvane::String* defaultValue);
    static corvane::String* GetString(corvane::String* key);
    static void SetFloat(corvane::String* key, float value);
    static float GetFloat(corvane::String* key, float defaultValue);
    static float GetFloat(corvane::String* key) { return GetFloat(key, 0.0f); }
    static void SetLong(corvane::String* key, int64_t value);
    static int64_t GetLong(corvane::String* key, int64_t defaultValue);
    static int64_t GetLong(corvane::String* key) { return GetLong(key, 0); }
    static void SetSaltBase(int32_t saltBase);
    static int32_t GetSaltBase();
    static void SetEncryptValues(bool encrypt);
    static void SetScrambleValues(bool scramble);
    static bool GetEncryptValues();
    static bool GetScrambleValues();
    // Round trips of fixed and random ints and floats under test keys with the given switches; the
    // switches are restored and the test keys deleted. SelfTestAll runs the four combinations.
    static bool SelfTest(bool encrypt, bool scramble);
    static bool SelfTestAll();

    static corvane::String* HashKey(corvane::String* key);
    static int32_t KeySalt(corvane::String* key, corvane::String* hashedKey);
    static corvane::String* EntryPassword(corvane::String* hashedKey);
    static corvane::String* Md5Hex(corvane::String* text);
    static corvane::String* EncryptValue(corvane::String* hashedKey, corvane::String* text);
    static corvane::String* DecryptValue(corvane::String* hashedKey);
    static int32_t ScrambleMask(int32_t salt);
    static int32_t ScrambleInt(int32_t value, int32_t salt);
    static int32_t UnscrambleInt(int32_t stored, int32_t salt);
    static corvane::String* ScrambleText(corvane::String* text, int32_t salt);
    static corvane::String* UnscrambleText(corvane::String* text, int32_t salt);
    // Forgets the cached hashes, scramble values and install secrets (tests start each from a new
    // keychain).
    static void ResetCaches();

    // The install's secrets: 4 bytes of salt base, then the 13-byte key-derivation salt.
    static constexpr char kSecretsItem[] = "kestrum.encryptedprefs.secrets";
    static constexpr int32_t kKeySaltBytes = 13;
    // The preferences key of the index: the hashed names written, each followed by a newline.
    static constexpr char kIndexKey[] = "kestrum.encryptedprefs.index";
    static constexpr char kUnreadableValue[] = "EncryptedPrefs: unreadable value under key ";
    static constexpr char kSecretsUnavailable[] =
        "EncryptedPrefs: the keychain could not be read; values written now last this run only";
    static constexpr char kSelfTestPassed[] = "[passed]";
    static constexpr char kSelfTestFailed[] = "[FAILED]";

    static constexpr char kKeychainItem[] = "kestrum.prefs";
    static constexpr char kKeysUnavailable[] = "EncryptedPrefs: the sealing keys are not available; nothing stored";
    static constexpr char kUnreadable[] = "EncryptedPrefs: a sealed value could not be opened";
};

// The cipher of EncryptedPrefs: AES-256-CBC with PKCS #7 padding, key and IV from PBKDF2-HMAC-SHA1
// (1000 iterations) of the password; texts travel as UTF-16LE and are stored as Base64.
class CryptoPlayerPrefs : public corvane::Object
{
    CORVANE_CLASS(CryptoPlayerPrefs, corvane::Object)

    static corvane::Array<uint8_t>* Md5(corvane::Array<uint8_t>* bytes);
    static corvane::String* EncryptString(corvane::String* text, corvane::String* password);
    // Raises the Base64 format error or the cipher's padding error on a damaged text.
    static corvane::String* DecryptString(corvane::String* base64, corvane::String* password);
    // Key (bytes 0-31) and IV (bytes 32-47) derived from the password, cached per password.
    static void GetCipher(corvane::String* password, corvane::Array<uint8_t>*& key, corvane::Array<uint8_t>*& iv);
    static corvane::Array<uint8_t>* EncryptBytes(corvane::Array<uint8_t>* bytes, corvane::String* password);
    static corvane::Array<uint8_t>* DecryptBytes(corvane::Array<uint8_t>* bytes, corvane::String* password);
    // How many key derivations ran (each is a cache miss).
    static int32_t DerivationCount();
    static void ResetCache();
};
