#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <openssl/types.h>

namespace System::Security::Cryptography
{
class CryptoTransform;

// DES (64-bit blocks, 64-bit keys of which 56 bits count) over libcrypto's legacy provider, which is
// loaded into a library context of its own so the rest of the process keeps the default set. A
// missing legacy provider raises CryptographicException; nothing falls back to another cipher.
// Defaults: CBC and PKCS #7 padding; key and IV are made from the system's random source until set.
// A weak or semi-weak key is refused with CryptographicException. An IV must have at least 8 bytes;
// the first 8 are used.
class DES : public corvane::Object
{
    CORVANE_CLASS(DES, corvane::Object)

public:
    static DES* Create();

    corvane::Array<uint8_t>* get_Key();
    void set_Key(corvane::Array<uint8_t>* key);
    corvane::Array<uint8_t>* get_IV();
    void set_IV(corvane::Array<uint8_t>* iv);
    int32_t get_KeySize() { return 64; }
    int32_t get_BlockSize() { return 64; }
    // Only 64.
    void set_BlockSize(int32_t bits);
    int32_t get_Mode() { return m_Mode; }
    void set_Mode(int32_t mode);
    int32_t get_Padding() { return m_Padding; }
    void set_Padding(int32_t padding);
    void GenerateKey();
    void GenerateIV();

    CryptoTransform* CreateEncryptor();
    CryptoTransform* CreateEncryptor(corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv);
    CryptoTransform* CreateDecryptor();
    CryptoTransform* CreateDecryptor(corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv);
    void Clear();
    void Dispose() { Clear(); }

    // One of the four weak or twelve semi-weak keys, the parity bits not counted. A key that is
    // not 8 bytes long raises CryptographicException.
    static bool IsWeakKey(corvane::Array<uint8_t>* key);
    static bool IsSemiWeakKey(corvane::Array<uint8_t>* key);

private:
    CryptoTransform* MakeTransform(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv);
    void CheckNotDisposed();

    corvane::Array<uint8_t>* m_Key = nullptr;
    corvane::Array<uint8_t>* m_IV = nullptr;
    int32_t m_Mode = 1;
    int32_t m_Padding = 2;
    bool m_Disposed = false;
};

namespace detail
{
// DES-CBC or DES-ECB from the legacy provider's own library context, fetched once; raises
// CryptographicException when the provider cannot be loaded.
const EVP_CIPHER* DesCipher(bool ecb);
}
}
