#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace System::Security::Cryptography
{
// System.Security.Cryptography.HashAlgorithm over libcrypto's digests. Each ComputeHash is one
// whole message; the result is also kept as Hash. After Clear or Dispose every member raises
// System.ObjectDisposedException.
class HashAlgorithm : public corvane::Object
{
    CORVANE_CLASS(HashAlgorithm, corvane::Object)

public:
    enum class Kind : int32_t
    {
        kMD5,
        kSHA1,
        kSHA256,
        kHMACSHA256,
    };

    corvane::Array<uint8_t>* ComputeHash(corvane::Array<uint8_t>* buffer);
    corvane::Array<uint8_t>* ComputeHash(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count);
    // The last hash computed; before any, raises System.Security.Cryptography.CryptographicException.
    corvane::Array<uint8_t>* get_Hash();
    // In bits.
    int32_t get_HashSize();
    void Clear();
    void Dispose() { Clear(); }

protected:
    void SetKind(Kind kind) { m_Kind = static_cast<int32_t>(kind); }
    void CheckNotDisposed();

    // The secret of a keyed hash (null for the others).
    corvane::Array<uint8_t>* m_Key = nullptr;

private:
    corvane::Array<uint8_t>* m_Hash = nullptr;
    int32_t m_Kind = 0;
    bool m_Disposed = false;
};

class MD5 : public HashAlgorithm
{
    CORVANE_CLASS(MD5, HashAlgorithm)

public:
    static MD5* Create();
};

class SHA1 : public HashAlgorithm
{
    CORVANE_CLASS(SHA1, HashAlgorithm)

public:
    static SHA1* Create();
};

class SHA256 : public HashAlgorithm
{
    CORVANE_CLASS(SHA256, HashAlgorithm)

public:
    static SHA256* Create();
};

// HMAC with SHA-256. The key is copied in and out; a null key raises System.ArgumentNullException.
class HMACSHA256 : public HashAlgorithm
{
    CORVANE_CLASS(HMACSHA256, HashAlgorithm)

public:
    static HMACSHA256* New(corvane::Array<uint8_t>* key);
    corvane::Array<uint8_t>* get_Key();
    void set_Key(corvane::Array<uint8_t>* key);
};
}
