/*
 * Seals a text into one Base64 string and opens it again, for the two overloads that take a store.
 * The sealed bytes are the IV (16), the cipher text, then a tag (32) over all that comes before
 * it. Writing loads or makes the keys, encrypts, appends the tag and stores; reading cuts the
 * bytes up by these fixed sizes, compares the tag and only then decrypts. Both keys come from one
 * 64-byte keychain item, which is fetched again on each call that needs it.
 */
#include "Game/Base/SaveData/EncryptedPrefs.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Keychain/Keychain.h"

#include <cstring>
#include <string>

namespace
{
using Bytes = corvane::Array<uint8_t>;
// These sizes define both the keychain item and the sealed layout; changing one makes values and
// keys already stored unusable.
constexpr int32_t kKeyBytes = 32;
constexpr int32_t kIvBytes = 16;
constexpr int32_t kMacBytes = 32;

// Both stay null unless SplitKeys accepts the material, so they may be used only after LoadKeys
// has returned true.
struct SealingKeys
{
    Bytes* cipher = nullptr;
    Bytes* mac = nullptr;
};

// Copies the range without checking it: the caller must make sure that offset + count lies within
// the array.
Bytes* Slice(Bytes* bytes, int32_t offset, int32_t count)
{
    Bytes* slice = Bytes::New(count);
    std::memcpy(slice->Data(), bytes->Data() + offset, static_cast<size_t>(count));
    return slice;
}

Bytes* Join(Bytes* first, Bytes* second)
{
    Bytes* joined = Bytes::New(first->get_Length() + second->get_Length());
    std::memcpy(joined->Data(), first->Data(), first->GetLength());
    std::memcpy(joined->Data() + first->GetLength(), second->Data(), second->GetLength());
    return joined;
}

// Bytes 0-31 become the cipher key and 32-63 the MAC key. Material of any other length is refused
// and leaves the keys untouched.
bool SplitKeys(const std::string& material, SealingKeys& keys)
{
    if (material.size() != static_cast<size_t>(2 * kKeyBytes))
        return false;
    Bytes* all = Bytes::New(2 * kKeyBytes);
    std::memcpy(all->Data(), material.data(), material.size());
    keys.cipher = Slice(all, 0, kKeyBytes);
    keys.mac = Slice(all, kKeyBytes, kKeyBytes);
    return true;
}

// The keys from the keychain; made and kept there first when asked to and none exist yet.
bool LoadKeys(SealingKeys& keys, bool create)
{
    std::string material;
    const keychain::KeychainStatus status = keychain::Keychain::FetchData(EncryptedPrefs::kKeychainItem, material);
    if (status == keychain::KeychainStatus::kSuccess)
        return SplitKeys(material, keys);
    // New keys are made only when the keychain clearly says there are none. After any other
    // failure older keys may still exist, and values sealed under them would not open with new
    // ones.
    if (status != keychain::KeychainStatus::kItemNotFound || !create)
        return false;
    material.assign(2 * kKeyBytes, '\0');
    System::Security::Cryptography::RandomNumberGenerator::Fill(reinterpret_cast<uint8_t*>(material.data()),
                                                                material.size());
    keychain::KeychainItem item;
    item.generic = EncryptedPrefs::kKeychainItem;
    item.valueData = material;
    // The keys count only once the keychain has taken them; otherwise a value would be sealed
    // under keys that no later call could fetch.
    return keychain::Keychain::Add(item) == keychain::KeychainStatus::kSuccess && SplitKeys(material, keys);
}

Bytes* Mac(const SealingKeys& keys, Bytes* ivAndCipher)
{
    return System::Security::Cryptography::HMACSHA256::New(keys.mac)->ComputeHash(ivAndCipher);
}

bool SameBytes(Bytes* first, Bytes* second, int32_t secondOffset)
{
    // Every byte is compared, so the time taken does not tell how much of a forged tag matched.
    uint8_t difference = 0;
    // The length of the first array decides how much is compared, so the second must hold at least
    // that many bytes from the offset on.
    for (int32_t index = 0; index < first->get_Length(); ++index)
        difference |= first->Data()[index] ^ second->Data()[secondOffset + index];
    return difference == 0;
}
}

bool EncryptedPrefs::SetString(KeyValueStore* store, corvane::String* key, corvane::String* value)
{
    SealingKeys keys;
    if (!LoadKeys(keys, true))
    {
        GameLog::Error(corvane::String::New(kKeysUnavailable));
        return false;
    }
    auto* aes = System::Security::Cryptography::Aes::Create();
    aes->set_Key(keys.cipher);
    // The encryptor made without arguments takes key and IV from this object, so both must be in
    // place before it is created. The IV is joined in front of the cipher text because opening
    // needs it back.
    aes->GenerateIV();
    Bytes* iv = aes->get_IV();
    Bytes* plain = System::Text::Encoding::get_UTF8()->GetBytes(value != nullptr ? value : corvane::String::Empty());
    Bytes* ivAndCipher = Join(iv, aes->CreateEncryptor()->TransformFinalBlock(plain, 0, plain->get_Length()));
    // Five bytes of text pad to 16 bytes of cipher text, which makes 16 + 16 + 32 = 64 sealed
    // bytes and 88 Base64 characters.
    corvane::Required(store).SetPrimitive(key,
                                          System::Convert::ToBase64String(Join(ivAndCipher, Mac(keys, ivAndCipher))));
    return true;
}

corvane::String* EncryptedPrefs::GetString(KeyValueStore* store, corvane::String* key)
{
    corvane::String* stored = corvane::Required(store).GetPrimitive(key, static_cast<corvane::String*>(nullptr));
    // Even an empty text seals to a non-empty string, so an empty entry means that nothing was
    // sealed here. A null value was sealed as the empty text and comes back as that, not as null.
    if (corvane::String::IsNullOrEmpty(stored))
        return nullptr;
    SealingKeys keys;
    try
    {
        Bytes* sealed = System::Convert::FromBase64String(stored);
        // For 64 sealed bytes this gives 16. With 48 bytes or fewer it is zero or negative, and
        // the test below then skips the slicing, which would run past the array.
        const int32_t cipherBytes = sealed->get_Length() - kIvBytes - kMacBytes;
        // Reading never creates keys: fresh ones could not open a value that already exists.
        if (cipherBytes > 0 && LoadKeys(keys, false))
        {
            Bytes* ivAndCipher = Slice(sealed, 0, kIvBytes + cipherBytes);
            if (SameBytes(Mac(keys, ivAndCipher), sealed, kIvBytes + cipherBytes))
            {
                auto* aes = System::Security::Cryptography::Aes::Create();
                Bytes* plain = aes->CreateDecryptor(keys.cipher, Slice(sealed, 0, kIvBytes))
                                   ->TransformFinalBlock(sealed, kIvBytes, cipherBytes);
                return System::Text::Encoding::get_UTF8()->GetString(plain);
            }
        }
    }
    catch (const corvane::ScriptThrow&)
    {
        // A value that is not Base64 or whose padding fails is as unreadable as a forged one.
    }
    // Reached by every failure above: too few bytes, no keys, a tag that differs, or a raised
    // exception.
    GameLog::Error(corvane::String::New(kUnreadable));
    return nullptr;
}

// SetString and GetString each appear twice under one name, so the casts pick the overload that is
// registered.
CORVANE_DEFINE_CLASS(
    EncryptedPrefs, GameAssembly, "", "EncryptedPrefs", corvane::kClassPublic | corvane::kClassSealed,
    CORVANE_METHOD_NAMED("SetString", static_cast<bool (*)(KeyValueStore*, corvane::String*, corvane::String*)>(
                                          &EncryptedPrefs::SetString)),
    CORVANE_METHOD_NAMED(
        "GetString", static_cast<corvane::String* (*)(KeyValueStore*, corvane::String*)>(&EncryptedPrefs::GetString)),
    CORVANE_METHOD_NAMED("SetString",
                         static_cast<void (*)(corvane::String*, corvane::String*)>(&EncryptedPrefs::SetString)),
    CORVANE_METHOD_NAMED(
        "GetString", static_cast<corvane::String* (*)(corvane::String*, corvane::String*)>(&EncryptedPrefs::GetString)),
    CORVANE_METHOD(HasKey), CORVANE_METHOD(DeleteKey), CORVANE_METHOD(DeleteAll), CORVANE_METHOD(Save),
    CORVANE_METHOD(SetSaltBase), CORVANE_METHOD(SetEncryptValues), CORVANE_METHOD(SetScrambleValues),
    CORVANE_METHOD(SelfTest), CORVANE_METHOD(SelfTestAll))
