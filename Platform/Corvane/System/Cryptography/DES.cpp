/*
 * Holds a DES key, IV, mode and padding and turns them into CryptoTransform objects, which do the
 * actual ciphering. The encryptor and decryptor factories all go through MakeTransform, which
 * refuses weak keys and passes the settings to CryptoTransform::NewDes. When such a transform
 * runs, it comes back here for its cipher through detail::DesCipher, which loads the legacy
 * provider once for the whole process. Key and IV are made on first read if nobody set them, and
 * Clear wipes both and makes the key, IV and transform methods raise from then on.
 */
#include "Platform/Corvane/System/Cryptography/DES.h"

#include "Platform/Corvane/System/Cryptography/ByteArrays.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace System::Security::Cryptography
{
namespace
{
constexpr int32_t kDesBytes = 8;

using DesKey = std::array<uint8_t, kDesBytes>;

// With the parity bit (the lowest of each byte) cleared.
constexpr DesKey kWeakKeys[] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0xE0, 0xE0, 0xE0, 0xE0, 0xF0, 0xF0, 0xF0, 0xF0},
    {0x1E, 0x1E, 0x1E, 0x1E, 0x0E, 0x0E, 0x0E, 0x0E},
};
// Six pairs, one to a row: encrypting with one key of a pair undoes encrypting with the other.
// Parity bits are cleared here too, so lookups must go through WithoutParity.
constexpr DesKey kSemiWeakKeys[] = {
    {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE}, {0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00},
    {0x1E, 0xE0, 0x1E, 0xE0, 0x0E, 0xF0, 0x0E, 0xF0}, {0xE0, 0x1E, 0xE0, 0x1E, 0xF0, 0x0E, 0xF0, 0x0E},
    {0x00, 0xE0, 0x00, 0xE0, 0x00, 0xF0, 0x00, 0xF0}, {0xE0, 0x00, 0xE0, 0x00, 0xF0, 0x00, 0xF0, 0x00},
    {0x1E, 0xFE, 0x1E, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1E, 0xFE, 0x1E, 0xFE, 0x0E, 0xFE, 0x0E},
    {0x00, 0x1E, 0x00, 0x1E, 0x00, 0x0E, 0x00, 0x0E}, {0x1E, 0x00, 0x1E, 0x00, 0x0E, 0x00, 0x0E, 0x00},
    {0xE0, 0xFE, 0xE0, 0xFE, 0xF0, 0xFE, 0xF0, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF0, 0xFE, 0xF0},
};

constexpr char kKeySizeMessage[] = "Specified key is not a valid size for this algorithm.";
constexpr char kIVSizeMessage[] = "Specified initialization vector (IV) does not match the block size for this "
                                  "algorithm.";

// Clears the lowest bit of each byte so that a key matches the tables whatever its parity: 0x01
// and 0x00 both become 0x00, 0x1F and 0x1E both become 0x1E. Both public key checks get their
// 8-byte length rule from here. Only the local copy is masked; the key that is stored and used
// keeps its parity bits.
DesKey WithoutParity(corvane::Array<uint8_t>* key)
{
    detail::RequireBytes(key, "rgbKey");
    if (key->get_Length() != kDesBytes)
        detail::RaiseCryptographic(kKeySizeMessage);
    DesKey bits{};
    for (int32_t i = 0; i < kDesBytes; ++i)
        bits[static_cast<size_t>(i)] = static_cast<uint8_t>(key->Data()[i] & 0xFE);
    return bits;
}

template<size_t N>
bool InTable(const DesKey& key, const DesKey (&table)[N])
{
    return std::find(std::begin(table), std::end(table), key) != std::end(table);
}

// Checks a key for a transform: 8 bytes, neither weak nor semi-weak.
void RequireUsableKey(corvane::Array<uint8_t>* key)
{
    if (DES::IsWeakKey(key))
        detail::RaiseCryptographic("Specified key is a known weak key for 'DES' and cannot be used.");
    if (DES::IsSemiWeakKey(key))
        detail::RaiseCryptographic("Specified key is a known semi-weak key for 'DES' and cannot be used.");
}

// Takes an IV longer than a block and copies its first 8 bytes, so a 16-byte IV is accepted here
// although set_IV insists on exactly 8. The result is a new array, which lets MakeTransform wipe
// it without touching the caller's IV.
corvane::Array<uint8_t>* FirstBlockOf(corvane::Array<uint8_t>* iv)
{
    if (iv == nullptr || iv->get_Length() < kDesBytes)
        detail::RaiseCryptographic(kIVSizeMessage);
    return detail::NewBytes(iv->Data(), kDesBytes);
}

corvane::Array<uint8_t>* RandomDesBytes(int32_t count)
{
    auto* bytes = corvane::Array<uint8_t>::New(count);
    RandomNumberGenerator::Fill(bytes->Data(), bytes->GetLength());
    return bytes;
}

void WipeDesBytes(corvane::Array<uint8_t>* bytes)
{
    if (bytes != nullptr)
        std::fill(bytes->begin(), bytes->end(), uint8_t{0});
}

// The legacy provider in a library context of its own, loaded on first use and kept for the
// process's life (the provider holds no secrets).
struct LegacyCiphers
{
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* cbc = nullptr;
    EVP_CIPHER* ecb = nullptr;

    // Stops at the first failure and leaves both ciphers null; the error is raised later by
    // DesCipher, not from this constructor.
    LegacyCiphers()
    {
        context = OSSL_LIB_CTX_new();
        if (context == nullptr || OSSL_PROVIDER_load(context, "legacy") == nullptr)
            return;
        cbc = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
        ecb = EVP_CIPHER_fetch(context, "DES-ECB", nullptr);
    }
};
}

namespace detail
{
// The local static is built by the first call, and the language makes concurrent first callers
// wait for it. A failed load is remembered as well: later calls find the null cipher and raise
// again without another attempt.
const EVP_CIPHER* DesCipher(bool ecb)
{
    static LegacyCiphers ciphers;
    const EVP_CIPHER* cipher = ecb ? ciphers.ecb : ciphers.cbc;
    if (cipher == nullptr)
        RaiseCryptographic("DES is not available: the cryptography library's legacy provider could not be loaded.");
    return cipher;
}
}

DES* DES::Create()
{
    return static_cast<DES*>(corvane::NewObject(corvane::ClassOf<DES>()));
}

void DES::CheckNotDisposed()
{
    if (m_Disposed)
        detail::RaiseDisposed("DES");
}

bool DES::IsWeakKey(corvane::Array<uint8_t>* key)
{
    return InTable(WithoutParity(key), kWeakKeys);
}

bool DES::IsSemiWeakKey(corvane::Array<uint8_t>* key)
{
    return InTable(WithoutParity(key), kSemiWeakKeys);
}

// Stores the generated key before returning a copy, so a later read or a CreateEncryptor without
// arguments sees the same key.
corvane::Array<uint8_t>* DES::get_Key()
{
    CheckNotDisposed();
    if (m_Key == nullptr)
        GenerateKey();
    return detail::CopyOf(m_Key);
}

void DES::set_Key(corvane::Array<uint8_t>* key)
{
    CheckNotDisposed();
    detail::RequireBytes(key, "value");
    RequireUsableKey(key);
    m_Key = detail::CopyOf(key);
}

corvane::Array<uint8_t>* DES::get_IV()
{
    CheckNotDisposed();
    if (m_IV == nullptr)
        GenerateIV();
    return detail::CopyOf(m_IV);
}

void DES::set_IV(corvane::Array<uint8_t>* iv)
{
    CheckNotDisposed();
    detail::RequireBytes(iv, "value");
    if (iv->get_Length() != kDesBytes)
        detail::RaiseCryptographic(kIVSizeMessage);
    m_IV = detail::CopyOf(iv);
}

void DES::set_BlockSize(int32_t bits)
{
    if (bits != 64)
        detail::RaiseCryptographic("Specified block size is not valid for this algorithm.");
}

// The accepted modes are limited to the two that DesCipher can supply.
void DES::set_Mode(int32_t mode)
{
    if (mode != static_cast<int32_t>(CipherMode::CBC) && mode != static_cast<int32_t>(CipherMode::ECB))
        detail::RaiseCryptographic("Specified cipher mode is not valid for this algorithm.");
    m_Mode = mode;
}

// This is a range test, so it relies on the PaddingMode values from None to Zeros having no gaps.
void DES::set_Padding(int32_t padding)
{
    if (padding < static_cast<int32_t>(PaddingMode::None) || padding > static_cast<int32_t>(PaddingMode::Zeros))
        detail::RaiseCryptographic("Specified padding mode is not valid for this algorithm.");
    m_Padding = padding;
}

// Draws again until the key is in neither table, since MakeTransform would refuse such a key
// later.
void DES::GenerateKey()
{
    CheckNotDisposed();
    do
        m_Key = RandomDesBytes(kDesBytes);
    while (IsWeakKey(m_Key) || IsSemiWeakKey(m_Key));
}

void DES::GenerateIV()
{
    CheckNotDisposed();
    m_IV = RandomDesBytes(kDesBytes);
}

// Uses the key argument rather than m_Key, so the overloads with arguments leave the stored key
// and IV alone. In ECB mode the iv argument is ignored and may be null or short.
CryptoTransform* DES::MakeTransform(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv)
{
    CheckNotDisposed();
    RequireUsableKey(key);
    const bool needsIV = m_Mode != static_cast<int32_t>(CipherMode::ECB);
    corvane::Array<uint8_t>* block = needsIV ? FirstBlockOf(iv) : nullptr;
    CryptoTransform* transform = CryptoTransform::NewDes(encrypt, key, block, m_Mode, m_Padding);
    // The transform took its own copy of the block in CryptoTransform::New, so this temporary can
    // be zeroed now.
    WipeDesBytes(block);
    return transform;
}

CryptoTransform* DES::CreateEncryptor()
{
    return MakeTransform(true, get_Key(), get_IV());
}

CryptoTransform* DES::CreateEncryptor(corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv)
{
    return MakeTransform(true, key, iv);
}

CryptoTransform* DES::CreateDecryptor()
{
    return MakeTransform(false, get_Key(), get_IV());
}

CryptoTransform* DES::CreateDecryptor(corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv)
{
    return MakeTransform(false, key, iv);
}

// The arrays are zeroed before the pointers are dropped, because afterwards nothing here could
// reach them. A second call is harmless, as WipeDesBytes skips null.
void DES::Clear()
{
    WipeDesBytes(m_Key);
    WipeDesBytes(m_IV);
    m_Key = nullptr;
    m_IV = nullptr;
    m_Disposed = true;
}
}

using namespace corvane;
using namespace System::Security::Cryptography;

CORVANE_DEFINE_CLASS(DES, CoreLibrary, "System.Security.Cryptography", "DES", kClassPublic,
                     CORVANE_FIELD(m_Key, kFieldPrivate), CORVANE_FIELD(m_IV, kFieldPrivate),
                     CORVANE_FIELD(m_Mode, kFieldPrivate), CORVANE_FIELD(m_Padding, kFieldPrivate),
                     CORVANE_FIELD(m_Disposed, kFieldPrivate))
