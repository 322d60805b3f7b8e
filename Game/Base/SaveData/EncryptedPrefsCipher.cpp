/*
 * Stores ints, floats, longs and texts in the preferences under hashed key names, with two
 * optional layers on the value. A write hashes the key, scrambles the value with a salt made from
 * the key, enciphers the result under a password made from the hashed key, stores it and adds the
 * hashed name to the index; a read undoes the layers in reverse. Floats and longs travel as texts,
 * while ints have a path of their own. The layers share the per-install secrets, which LoadSecrets
 * must supply before a salt or cipher is made, and caches that spare repeated hashing and key
 * derivation. Stored values do not record which layers were on, so they must be read under the
 * switches they were written with.
 */
#include "Game/Base/SaveData/EncryptedPrefs.h"

#include "Game/Base/GameAssembly.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Corvane/System/Cryptography/Rfc2898DeriveBytes.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Keychain/Keychain.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "ScriptAPI/Services/Random.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = corvane::Array<uint8_t>;
using Prefs = KestrumEngine::PlayerPrefs;
// The iteration count and the split into key and IV are part of the stored format: a change makes
// values written earlier undecipherable.
constexpr int32_t kIterations = 1000;
constexpr int32_t kAesKeyBytes = 32;
constexpr int32_t kAesIvBytes = 16;

// Main thread only, as the preferences are. Plain bytes and texts, never script objects, so the
// collector need not see them.
struct CipherState
{
    // Password (UTF-8) to key then IV (48 bytes).
    std::map<std::string, std::string> derived;
    // Counts cache misses only, so a second use of the same password must leave it unchanged.
    int32_t derivations = 0;
};

struct PrefsState
{
    // Keyed by the plain key name and holding the hash as text, so a repeated access skips MD5.
    std::map<std::u16string, std::u16string> keyHashes;
    std::map<std::u16string, int32_t> keySalts;
    bool secretsLoaded = false;
    int32_t saltBase = 0;
    std::string keySalt;
    bool encryptValues = true;
    bool scrambleValues = true;
};

// The state is built on the first call, so it does not depend on the order in which static objects
// are initialised.
CipherState& Cipher()
{
    static CipherState state;
    return state;
}

PrefsState& State()
{
    static PrefsState state;
    return state;
}

// Copies by length, so a text with a zero unit inside, which scrambling can produce, is kept
// whole.
std::u16string Units(corvane::String* text)
{
    return std::u16string(text->GetChars(), static_cast<size_t>(text->get_Length()));
}

corvane::String* FromUnits(const std::u16string& units)
{
    return corvane::String::NewUtf16(units.data(), units.size());
}

Bytes* ToBytes(const std::string& raw)
{
    Bytes* bytes = Bytes::New(static_cast<int32_t>(raw.size()));
    if (!raw.empty())
        std::memcpy(bytes->Data(), raw.data(), raw.size());
    return bytes;
}

// The salt base and the key-derivation salt of this install: read from the keychain, or made at
// random and kept there on the first use. A keychain that cannot be read gives secrets for this run
// only (logged), so nothing written now is lost in this run, nor kept under a known value.
void LoadSecrets()
{
    PrefsState& state = State();
    if (state.secretsLoaded)
        return;
    constexpr size_t kSecretBytes = 4 + EncryptedPrefs::kKeySaltBytes;
    std::string material;
    keychain::KeychainStatus status = keychain::Keychain::FetchData(EncryptedPrefs::kSecretsItem, material);
    if (status != keychain::KeychainStatus::kSuccess || material.size() != kSecretBytes)
    {
        // An item of the wrong size was found, so it is not absent: it stays in the keychain, and
        // the random secrets made here last for this run only.
        const bool absent = status == keychain::KeychainStatus::kItemNotFound;
        material.assign(kSecretBytes, '\0');
        System::Security::Cryptography::RandomNumberGenerator::Fill(reinterpret_cast<uint8_t*>(material.data()),
                                                                    material.size());
        keychain::KeychainItem item;
        item.generic = EncryptedPrefs::kSecretsItem;
        item.valueData = material;
        // Add is tried only when the item is absent; for any other status the test stops at its
        // first half and logs.
        if (!absent || keychain::Keychain::Add(item) != keychain::KeychainStatus::kSuccess)
            KestrumEngine::Debug::LogError(corvane::String::New(EncryptedPrefs::kSecretsUnavailable));
    }
    uint32_t base = 0;
    // Least significant byte first: the bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. The inner cast to
    // uint8_t keeps a byte of 128 or more from being sign-extended over the higher bits.
    for (int index = 0; index < 4; ++index)
        base |= static_cast<uint32_t>(static_cast<uint8_t>(material[static_cast<size_t>(index)])) << (8 * index);
    state.saltBase = static_cast<int32_t>(base);
    state.keySalt = material.substr(4);
    // Set even when the keychain failed, so the same secrets serve the whole run and the error is
    // logged once, not on each access.
    state.secretsLoaded = true;
}

// The hashed names the index lists, in the order written.
std::vector<std::u16string> IndexEntries()
{
    std::vector<std::u16string> entries;
    corvane::String* index =
        Prefs::GetString(corvane::String::New(EncryptedPrefs::kIndexKey), corvane::String::Empty());
    std::u16string text = index != nullptr ? Units(index) : std::u16string();
    size_t start = 0;
    // Each name ends at its newline. Empty pieces are skipped, and text after the last newline is
    // ignored, since WriteIndex ends every name with one.
    for (size_t end = text.find(u'\n'); end != std::u16string::npos; end = text.find(u'\n', start))
    {
        if (end > start)
            entries.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

void WriteIndex(const std::vector<std::u16string>& entries)
{
    corvane::String* indexKey = corvane::String::New(EncryptedPrefs::kIndexKey);
    // An empty list removes the index entry, so no trace of it stays in the preferences once the
    // last key is deleted.
    if (entries.empty())
    {
        Prefs::DeleteKey(indexKey);
        return;
    }
    std::u16string text;
    for (const std::u16string& entry : entries)
        text += entry + u'\n';
    Prefs::SetString(indexKey, FromUnits(text));
}

// Reads the list from the preferences each time instead of caching it, and keeps a name listed
// once however often its key is written.
void AddToIndex(corvane::String* hashedKey)
{
    std::vector<std::u16string> entries = IndexEntries();
    const std::u16string entry = Units(hashedKey);
    for (const std::u16string& known : entries)
        if (known == entry)
            return;
    entries.push_back(entry);
    WriteIndex(entries);
}

void LogUnreadable(corvane::String* key)
{
    // Logs the plain key, not the hashed name, so that the message can be matched to the calling
    // code.
    KestrumEngine::Debug::LogError(
        corvane::String::Concat(corvane::String::New(EncryptedPrefs::kUnreadableValue), key));
}

}

// ---- CryptoPlayerPrefs ----

Bytes* CryptoPlayerPrefs::Md5(Bytes* bytes)
{
    return System::Security::Cryptography::MD5::Create()->ComputeHash(bytes);
}

void CryptoPlayerPrefs::GetCipher(corvane::String* password, Bytes*& key, Bytes*& iv)
{
    const std::string name = corvane::Required(password).ToUtf8();
    CipherState& state = Cipher();
    auto found = state.derived.find(name);
    if (found == state.derived.end())
    {
        // EncryptString and DecryptString can be called directly, before anything else has loaded
        // the secrets; without this the derivation would run on an empty salt.
        LoadSecrets();
        auto* derive = System::Security::Cryptography::Rfc2898DeriveBytes::New(
            System::Text::Encoding::get_UTF8()->GetBytes(password), ToBytes(State().keySalt), kIterations);
        // One derivation yields 48 bytes that serve as key and IV. As the IV can be derived again
        // from the password, it is not stored with the cipher text.
        Bytes* stream = derive->GetBytes(kAesKeyBytes + kAesIvBytes);
        ++state.derivations;
        found =
            state.derived.emplace(name, std::string(reinterpret_cast<const char*>(stream->Data()), stream->GetLength()))
                .first;
    }
    // The caller gets fresh arrays on each call, so changing them does not touch the cached bytes.
    key = ToBytes(found->second.substr(0, kAesKeyBytes));
    iv = ToBytes(found->second.substr(kAesKeyBytes, kAesIvBytes));
}

// Padding fills up to whole blocks of 16 bytes and adds a full block when the input already ends
// on one, so the result is always longer than the input.
Bytes* CryptoPlayerPrefs::EncryptBytes(Bytes* bytes, corvane::String* password)
{
    Bytes* key = nullptr;
    Bytes* iv = nullptr;
    GetCipher(password, key, iv);
    auto* aes = System::Security::Cryptography::Aes::Create();
    return aes->CreateEncryptor(key, iv)->TransformFinalBlock(bytes, 0, corvane::Required(bytes).get_Length());
}

Bytes* CryptoPlayerPrefs::DecryptBytes(Bytes* bytes, corvane::String* password)
{
    Bytes* key = nullptr;
    Bytes* iv = nullptr;
    GetCipher(password, key, iv);
    auto* aes = System::Security::Cryptography::Aes::Create();
    return aes->CreateDecryptor(key, iv)->TransformFinalBlock(bytes, 0, corvane::Required(bytes).get_Length());
}

corvane::String* CryptoPlayerPrefs::EncryptString(corvane::String* text, corvane::String* password)
{
    // The text "12" becomes 4 bytes of UTF-16LE, one cipher block of 16 bytes and 24 Base64
    // characters.
    Bytes* plain = System::Text::Encoding::get_Unicode()->GetBytes(text);
    return System::Convert::ToBase64String(EncryptBytes(plain, password));
}

corvane::String* CryptoPlayerPrefs::DecryptString(corvane::String* base64, corvane::String* password)
{
    // Format and padding errors are let out here; the getters of EncryptedPrefs catch them and
    // turn them into the default.
    Bytes* cipherText = System::Convert::FromBase64String(base64);
    return System::Text::Encoding::get_Unicode()->GetString(DecryptBytes(cipherText, password));
}

int32_t CryptoPlayerPrefs::DerivationCount()
{
    return Cipher().derivations;
}

void CryptoPlayerPrefs::ResetCache()
{
    // Replacing the whole state also sets the derivation count back to zero.
    Cipher() = CipherState();
}

// ---- EncryptedPrefs over the preferences ----

corvane::String* EncryptedPrefs::Md5Hex(corvane::String* text)
{
    Bytes* digest = CryptoPlayerPrefs::Md5(System::Text::Encoding::get_UTF8()->GetBytes(text));
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int32_t index = 0; index < digest->get_Length(); ++index)
    {
        // High half first, so the byte 79 (hex 4F) is written as "4f".
        hex.push_back(kDigits[digest->Data()[index] >> 4]);
        hex.push_back(kDigits[digest->Data()[index] & 15]);
    }
    if (hex.size() < 32)
        hex.insert(0, 32 - hex.size(), '0');
    return corvane::String::New(hex.c_str());
}

corvane::String* EncryptedPrefs::HashKey(corvane::String* key)
{
    std::map<std::u16string, std::u16string>& hashes = State().keyHashes;
    // A null key raises here, before the preferences are touched. The keyed methods start with
    // this call, so they all reject null in the same way.
    const std::u16string plain = Units(&corvane::Required(key));
    auto found = hashes.find(plain);
    if (found != hashes.end())
        return FromUnits(found->second);
    corvane::String* hashed = Md5Hex(key);
    hashes.emplace(plain, Units(hashed));
    return hashed;
}

int32_t EncryptedPrefs::KeySalt(corvane::String* key, corvane::String* hashedKey)
{
    std::map<std::u16string, int32_t>& salts = State().keySalts;
    const std::u16string plain = Units(&corvane::Required(key));
    auto found = salts.find(plain);
    if (found != salts.end())
        return found->second;
    // Adds the character codes of the hash to the salt base. With a base of 1000 and a hash of 32
    // zeros, each of code 48, the salt is 1000 + 1536 = 2536. The sum is unsigned so that overflow
    // wraps in a defined way.
    uint32_t sum = static_cast<uint32_t>(GetSaltBase());
    for (char16_t unit : Units(&corvane::Required(hashedKey)))
        sum += unit;
    const int32_t salt = static_cast<int32_t>(sum);
    salts.emplace(plain, salt);
    return salt;
}

// Keeps a bit where the salt has both that bit and the one below it. Salt 6 (binary 110) shifted
// is 1100, and the two share only 100, so the mask is 4.
int32_t EncryptedPrefs::ScrambleMask(int32_t salt)
{
    const uint32_t s = static_cast<uint32_t>(salt);
    return static_cast<int32_t>(s & (s << 1));
}

// Adds the mask, then flips the salt's bits. Value 5 with salt 6 and mask 4 gives 9, and 9 XOR 6
// is 15. Unsigned arithmetic wraps, so the step can be undone for every int, the extremes
// included.
int32_t EncryptedPrefs::ScrambleInt(int32_t value, int32_t salt)
{
    const uint32_t mask = static_cast<uint32_t>(ScrambleMask(salt));
    return static_cast<int32_t>((static_cast<uint32_t>(value) + mask) ^ static_cast<uint32_t>(salt));
}

// Undoes the two steps in reverse order: 15 XOR 6 is 9, and 9 - 4 is 5 again. It must change
// together with ScrambleInt.
int32_t EncryptedPrefs::UnscrambleInt(int32_t stored, int32_t salt)
{
    const uint32_t mask = static_cast<uint32_t>(ScrambleMask(salt));
    return static_cast<int32_t>((static_cast<uint32_t>(stored) ^ static_cast<uint32_t>(salt)) - mask);
}

corvane::String* EncryptedPrefs::ScrambleText(corvane::String* text, int32_t salt)
{
    // The same steps on each UTF-16 unit, cut to 16 bits, so the length stays the same. With salt
    // 6 and mask 4, "A" (65) becomes 69 and then 67, which is "C".
    const uint32_t mask = static_cast<uint32_t>(ScrambleMask(salt));
    std::u16string units = Units(text);
    for (char16_t& unit : units)
        unit = static_cast<char16_t>((unit + mask) ^ static_cast<uint32_t>(salt));
    return FromUnits(units);
}

corvane::String* EncryptedPrefs::UnscrambleText(corvane::String* text, int32_t salt)
{
    const uint32_t mask = static_cast<uint32_t>(ScrambleMask(salt));
    std::u16string units = Units(text);
    // Cutting to 16 bits undoes any wrap on the way in: 67 XOR 6 is 69, and 69 - 4 is 65, "A"
    // again.
    for (char16_t& unit : units)
        unit = static_cast<char16_t>((unit ^ static_cast<uint32_t>(salt)) - mask);
    return FromUnits(units);
}

// The stored name is hashed once more and followed by the salt base in decimal, so each key has a
// password, and thus a derivation, of its own. A changed salt base changes the password, and
// values enciphered before no longer match it.
corvane::String* EncryptedPrefs::EntryPassword(corvane::String* hashedKey)
{
    return corvane::String::Concat(Md5Hex(hashedKey), System::Int32::ToString(GetSaltBase()));
}

corvane::String* EncryptedPrefs::EncryptValue(corvane::String* hashedKey, corvane::String* text)
{
    return CryptoPlayerPrefs::EncryptString(text, EntryPassword(hashedKey));
}

corvane::String* EncryptedPrefs::DecryptValue(corvane::String* hashedKey)
{
    // Unlike EncryptValue, this fetches the stored text itself, so callers first check that the
    // hashed name exists.
    return CryptoPlayerPrefs::DecryptString(Prefs::GetString(hashedKey, corvane::String::Empty()),
                                            EntryPassword(hashedKey));
}

bool EncryptedPrefs::HasKey(corvane::String* key)
{
    return Prefs::HasKey(HashKey(key));
}

void EncryptedPrefs::DeleteKey(corvane::String* key)
{
    corvane::String* hashed = HashKey(key);
    // The value goes first and its index entry after it. Deleting an absent key is harmless to the
    // index, which is then written back with the same names.
    Prefs::DeleteKey(hashed);
    std::vector<std::u16string> entries = IndexEntries();
    const std::u16string entry = Units(hashed);
    std::erase(entries, entry);
    WriteIndex(entries);
}

void EncryptedPrefs::DeleteAll()
{
    // The names are copied out of the index before the loop, and the index itself goes last, so it
    // lists the keys for as long as the deletion runs.
    for (const std::u16string& entry : IndexEntries())
        Prefs::DeleteKey(FromUnits(entry));
    Prefs::DeleteKey(corvane::String::New(kIndexKey));
}

void EncryptedPrefs::Save()
{
    Prefs::Save();
}

void EncryptedPrefs::SetInt(corvane::String* key, int32_t value)
{
    corvane::String* hashed = HashKey(key);
    // Scrambling comes before enciphering, so the cipher sees the decimal text of the scrambled
    // number. GetInt relies on this order.
    if (State().scrambleValues)
        value = ScrambleInt(value, KeySalt(key, hashed));
    // The switch also decides the type of the entry: a text when enciphered, a plain int
    // otherwise.
    if (State().encryptValues)
        Prefs::SetString(hashed, EncryptValue(hashed, System::Int32::ToString(value)));
    else
        Prefs::SetInt(hashed, value);
    AddToIndex(hashed);
}

int32_t EncryptedPrefs::GetInt(corvane::String* key, int32_t defaultValue)
{
    corvane::String* hashed = HashKey(key);
    // An absent key is a normal case and is answered without a log entry.
    if (!Prefs::HasKey(hashed))
        return defaultValue;
    int32_t value = 0;
    if (State().encryptValues)
    {
        try
        {
            // Parsing sits inside the try as well, so text that deciphers to something other than
            // a number is treated like a damaged value.
            value = System::Int32::Parse(DecryptValue(hashed));
        }
        catch (const corvane::ScriptThrow&)
        {
            LogUnreadable(key);
            return defaultValue;
        }
    }
    else
    {
        value = Prefs::GetInt(hashed, 0);
    }
    // Only a value that was really read gets here; the default is returned earlier and must not be
    // unscrambled.
    if (State().scrambleValues)
        value = UnscrambleInt(value, KeySalt(key, hashed));
    return value;
}

void EncryptedPrefs::SetString(corvane::String* key, corvane::String* value)
{
    corvane::String* hashed = HashKey(key);
    corvane::String* text = value != nullptr ? value : corvane::String::Empty();
    if (State().scrambleValues)
        text = ScrambleText(text, KeySalt(key, hashed));
    // Applied last, because the Base64 text it returns has to reach the preferences unchanged for
    // DecryptString to accept it.
    if (State().encryptValues)
        text = EncryptValue(hashed, text);
    Prefs::SetString(hashed, text);
    AddToIndex(hashed);
}

corvane::String* EncryptedPrefs::GetString(corvane::String* key, corvane::String* defaultValue)
{
    corvane::String* hashed = HashKey(key);
    if (!Prefs::HasKey(hashed))
        return defaultValue;
    corvane::String* text = nullptr;
    if (State().encryptValues)
    {
        try
        {
            // Only the deciphering can fail here. Unscrambling accepts any text, so a wrong salt
            // shows up as different characters and not as an error.
            text = DecryptValue(hashed);
        }
        catch (const corvane::ScriptThrow&)
        {
            LogUnreadable(key);
            return defaultValue;
        }
    }
    else
    {
        text = Prefs::GetString(hashed, corvane::String::Empty());
    }
    if (State().scrambleValues)
        text = UnscrambleText(text, KeySalt(key, hashed));
    return text;
}

corvane::String* EncryptedPrefs::GetString(corvane::String* key)
{
    return GetString(key, corvane::String::Empty());
}

namespace
{
// The shortest general text that reads back as the very float: the default text keeps seven
// digits, which turns 1016.12549 into 1016.125.
corvane::String* RoundTripText(float value)
{
    // Tries the shortest text first: 0.1f already reads back exactly with one digit, so it is
    // stored as "0.1".
    for (int digits = 1; digits < 9; ++digits)
    {
        corvane::String* text =
            System::Single::ToString(value, corvane::String::New(("G" + std::to_string(digits)).c_str()));
        float read = 0.0f;
        // Comparing bits instead of values tells -0 from 0, which == would take as equal.
        if (System::Single::TryParse(text, read) && std::memcmp(&read, &value, sizeof(value)) == 0)
            return text;
    }
    // Nine digits tell every float apart; NaN and the infinities come out as their names.
    return System::Single::ToString(value, corvane::String::New("G9"));
}
}

void EncryptedPrefs::SetFloat(corvane::String* key, float value)
{
    // Going through SetString means that a float is a text entry even with enciphering off, and
    // that it is scrambled character by character.
    SetString(key, RoundTripText(value));
}

float EncryptedPrefs::GetFloat(corvane::String* key, float defaultValue)
{
    corvane::String* text = GetString(key, System::Single::ToString(defaultValue));
    float value = 0.0f;
    if (System::Single::TryParse(text, value))
        return value;
    // GetString has logged a value it could not decipher and handed back the default. This entry
    // covers text that was read but is no number.
    LogUnreadable(key);
    return defaultValue;
}

void EncryptedPrefs::SetLong(corvane::String* key, int64_t value)
{
    SetString(key, System::Int64::ToString(value));
}

int64_t EncryptedPrefs::GetLong(corvane::String* key, int64_t defaultValue)
{
    // Passing the default as text lets an absent key and a stored value leave through the same
    // parse.
    corvane::String* text = GetString(key, System::Int64::ToString(defaultValue));
    int64_t value = 0;
    if (System::Int64::TryParse(text, value))
        return value;
    LogUnreadable(key);
    return defaultValue;
}

void EncryptedPrefs::SetSaltBase(int32_t saltBase)
{
    // Loading first keeps a later LoadSecrets from overwriting the base set here. The new base is
    // not written to the keychain, so it is gone after a restart or ResetCaches.
    LoadSecrets();
    State().saltBase = saltBase;
}

int32_t EncryptedPrefs::GetSaltBase()
{
    LoadSecrets();
    return State().saltBase;
}

// Takes effect from the next read or write; entries already in the preferences are not converted.
void EncryptedPrefs::SetEncryptValues(bool encrypt)
{
    State().encryptValues = encrypt;
}

void EncryptedPrefs::SetScrambleValues(bool scramble)
{
    State().scrambleValues = scramble;
}

bool EncryptedPrefs::GetEncryptValues()
{
    return State().encryptValues;
}

bool EncryptedPrefs::GetScrambleValues()
{
    return State().scrambleValues;
}

void EncryptedPrefs::ResetCaches()
{
    PrefsState& state = State();
    state.keyHashes.clear();
    state.keySalts.clear();
    // The salt base needs no clearing, as the next LoadSecrets overwrites it. The derived ciphers
    // have to go too, since they were made with the old key-derivation salt. The two switches keep
    // their values.
    state.secretsLoaded = false;
    state.keySalt.clear();
    CryptoPlayerPrefs::ResetCache();
}

namespace
{
// SelfTest picks these by position: 0-2 fixed ints, 3 the random int, 4-6 fixed floats, 7 the
// random float. Keep the order when adding one.
const char* const kSelfTestKeys[] = {
    "selftest.int.zero",   "selftest.int.max",   "selftest.int.min",   "selftest.int.random",
    "selftest.float.zero", "selftest.float.max", "selftest.float.min", "selftest.float.random",
};

void LogTitle(const std::string& title, bool passed)
{
    KestrumEngine::Debug::Log(corvane::String::New(
        ((passed ? std::string(EncryptedPrefs::kSelfTestPassed) : std::string(EncryptedPrefs::kSelfTestFailed)) + " " +
         title)
            .c_str()));
}

void LogDetail(corvane::String* key, corvane::String* written, corvane::String* read)
{
    corvane::String* hashed = EncryptedPrefs::HashKey(key);
    // With enciphering off an int is not a text entry, hence the null default and the "(not a
    // text)" wording below.
    corvane::String* raw = Prefs::HasKey(hashed) ? Prefs::GetString(hashed, nullptr) : nullptr;
    std::string line = "  key " + key->ToUtf8() + ", hashed " + hashed->ToUtf8() + ", written " + written->ToUtf8() +
                       ", stored " + (raw != nullptr ? raw->ToUtf8() : std::string("(not a text)")) + ", read " +
                       read->ToUtf8();
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

bool EncryptedPrefs::SelfTest(bool encrypt, bool scramble)
{
    // The switches are shared by all callers, so the old values are kept for restoring at the end.
    const bool oldEncrypt = State().encryptValues;
    const bool oldScramble = State().scrambleValues;
    State().encryptValues = encrypt;
    State().scrambleValues = scramble;
    const std::string mode =
        std::string(" (encrypt ") + (encrypt ? "on" : "off") + ", scramble " + (scramble ? "on" : "off") + ")";
    bool all = true;

    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    const int32_t ints[] = {0, 2147483647, -2147483647 - 1};
    for (int index = 0; index < 3; ++index)
    {
        corvane::String* key = corvane::String::New(kSelfTestKeys[index]);
        SetInt(key, ints[index]);
        const int32_t read = GetInt(key);
        const bool passed = read == ints[index];
        // A failure is remembered but does not end the loop, so the log shows the outcome of every
        // case.
        all = all && passed;
        LogTitle("int " + std::to_string(ints[index]) + mode, passed);
        LogDetail(key, System::Int32::ToString(ints[index]), System::Int32::ToString(read));
    }
    bool randomInts = true;
    corvane::String* randomIntKey = corvane::String::New(kSelfTestKeys[3]);
    for (int round = 0; round < 100; ++round)
    {
        const int32_t value = KestrumEngine::Random::Range(-2147483647 - 1, 2147483647);
        // All rounds overwrite one key, so a read that returned an older value would fail the
        // comparison.
        SetInt(randomIntKey, value);
        randomInts = randomInts && GetInt(randomIntKey) == value;
    }
    all = all && randomInts;
    LogTitle("100 random ints" + mode, randomInts);

    const float floats[] = {0.0f, 3.4028235e38f, -3.4028235e38f};
    for (int index = 0; index < 3; ++index)
    {
        corvane::String* key = corvane::String::New(kSelfTestKeys[4 + index]);
        SetFloat(key, floats[index]);
        corvane::String* written = System::Single::ToString(floats[index]);
        corvane::String* read = System::Single::ToString(GetFloat(key));
        // Compares the default texts, so two floats that print alike pass even if their last bits
        // differ.
        const bool passed = written->ToUtf8() == read->ToUtf8();
        all = all && passed;
        LogTitle("float " + written->ToUtf8() + mode, passed);
        LogDetail(key, written, read);
    }
    bool randomFloats = true;
    corvane::String* randomFloatKey = corvane::String::New(kSelfTestKeys[7]);
    for (int round = 0; round < 100; ++round)
    {
        const float value = static_cast<float>(KestrumEngine::Random::Range(-2147483647 - 1, 2147483647)) *
                            KestrumEngine::Random::get_value();
        SetFloat(randomFloatKey, value);
        randomFloats = randomFloats && System::Single::ToString(value)->ToUtf8() ==
                                           System::Single::ToString(GetFloat(randomFloatKey))->ToUtf8();
    }
    all = all && randomFloats;
    LogTitle("100 random floats" + mode, randomFloats);

    // DeleteKey works by hashed name alone, so it does not matter that the test switches are still
    // set. It also takes the test names out of the index.
    for (const char* key : kSelfTestKeys)
        DeleteKey(corvane::String::New(key));
    State().encryptValues = oldEncrypt;
    State().scrambleValues = oldScramble;
    return all;
}

bool EncryptedPrefs::SelfTestAll()
{
    bool all = SelfTest(true, true);
    // The call stands left of the &&, so each combination runs even after an earlier one has
    // failed.
    all = SelfTest(true, false) && all;
    all = SelfTest(false, true) && all;
    all = SelfTest(false, false) && all;
    return all;
}

CORVANE_DEFINE_CLASS(CryptoPlayerPrefs, GameAssembly, "", "CryptoPlayerPrefs",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(EncryptString),
                     CORVANE_METHOD(DecryptString))
