/*
 * Computes MD5, SHA-1, SHA-256 and HMAC-SHA256 through one shared base class. The concrete classes
 * differ mainly in the Kind their factory stores, which ComputeHash and get_HashSize read to pick
 * the libcrypto digest. Each computation handles its input in a single call, so no partial state
 * is carried between calls; only the last result stays behind for get_Hash.
 */
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"

#include "Platform/Corvane/System/Cryptography/ByteArrays.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace System::Security::Cryptography
{
namespace
{
// HMAC-SHA256 shares the plain SHA-256 digest; the key comes in only in ComputeHash. The return
// after the switch covers a stored value outside the enumerators.
const EVP_MD* DigestOf(HashAlgorithm::Kind kind)
{
    switch (kind)
    {
    case HashAlgorithm::Kind::kMD5: return EVP_md5();
    case HashAlgorithm::Kind::kSHA1: return EVP_sha1();
    case HashAlgorithm::Kind::kSHA256:
    case HashAlgorithm::Kind::kHMACSHA256: return EVP_sha256();
    }
    return EVP_sha256();
}
}

void HashAlgorithm::CheckNotDisposed()
{
    if (m_Disposed)
        detail::RaiseDisposed(GetClass().GetName());
}

corvane::Array<uint8_t>* HashAlgorithm::ComputeHash(corvane::Array<uint8_t>* buffer)
{
    detail::RequireBytes(buffer, "buffer");
    return ComputeHash(buffer, 0, buffer->get_Length());
}

// Hashes count bytes from offset, and an empty range is hashed like any other message once
// RequireRange has let it pass. The keyed branch reads m_Key without a null test: HMACSHA256::New
// and set_Key put a key there, and Clear, which removes it, also sets the flag checked first.
corvane::Array<uint8_t>* HashAlgorithm::ComputeHash(corvane::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckNotDisposed();
    detail::RequireRange(buffer, offset, count);
    const Kind kind = static_cast<Kind>(m_Kind);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    bool done;
    // The two libcrypto calls report success differently: HMAC returns a non-null pointer,
    // EVP_Digest returns 1.
    if (kind == Kind::kHMACSHA256)
        done = HMAC(DigestOf(kind), m_Key->Data(), static_cast<int>(m_Key->GetLength()), buffer->Data() + offset,
                    static_cast<size_t>(count), digest, &length) != nullptr;
    else
        done = EVP_Digest(buffer->Data() + offset, static_cast<size_t>(count), digest, &length, DigestOf(kind),
                          nullptr) == 1;
    if (!done)
        detail::RaiseCryptographic("The hash could not be computed.");
    // Assigned only after success, so a failed computation leaves the previous hash in place. The
    // caller gets a copy and cannot alter the stored one.
    m_Hash = detail::NewBytes(digest, length);
    return detail::CopyOf(m_Hash);
}

corvane::Array<uint8_t>* HashAlgorithm::get_Hash()
{
    CheckNotDisposed();
    if (m_Hash == nullptr)
        detail::RaiseCryptographic("Hash must be finalized before the hash value is retrieved.");
    return detail::CopyOf(m_Hash);
}

// The digest size is in bytes, hence the factor: SHA-256 gives 32 * 8 = 256, and so does
// HMAC-SHA256.
int32_t HashAlgorithm::get_HashSize()
{
    return EVP_MD_get_size(DigestOf(static_cast<Kind>(m_Kind))) * 8;
}

void HashAlgorithm::Clear()
{
    m_Disposed = true;
    m_Hash = nullptr;
    if (m_Key != nullptr)
        std::fill(m_Key->begin(), m_Key->end(), uint8_t{0});
    m_Key = nullptr;
}

// The kind must be set before the object is handed out, because the base class picks the digest
// from it and not from the object's class.
MD5* MD5::Create()
{
    auto* made = static_cast<MD5*>(corvane::NewObject(corvane::ClassOf<MD5>()));
    made->SetKind(Kind::kMD5);
    return made;
}

SHA1* SHA1::Create()
{
    auto* made = static_cast<SHA1*>(corvane::NewObject(corvane::ClassOf<SHA1>()));
    made->SetKind(Kind::kSHA1);
    return made;
}

SHA256* SHA256::Create()
{
    auto* made = static_cast<SHA256*>(corvane::NewObject(corvane::ClassOf<SHA256>()));
    made->SetKind(Kind::kSHA256);
    return made;
}

// Goes through set_Key so that the null check and the copy are the same as for a later key change.
HMACSHA256* HMACSHA256::New(corvane::Array<uint8_t>* key)
{
    auto* made = static_cast<HMACSHA256*>(corvane::NewObject(corvane::ClassOf<HMACSHA256>()));
    made->SetKind(Kind::kHMACSHA256);
    made->set_Key(key);
    return made;
}

corvane::Array<uint8_t>* HMACSHA256::get_Key()
{
    CheckNotDisposed();
    return detail::CopyOf(m_Key);
}

void HMACSHA256::set_Key(corvane::Array<uint8_t>* key)
{
    CheckNotDisposed();
    detail::RequireBytes(key, "value");
    m_Key = detail::CopyOf(key);
}
}

using namespace corvane;
using namespace System::Security::Cryptography;

CORVANE_DEFINE_CLASS(HashAlgorithm, CoreLibrary, "System.Security.Cryptography", "HashAlgorithm",
                     kClassPublic | kClassAbstract, CORVANE_FIELD(m_Key, kFieldFamily),
                     CORVANE_FIELD(m_Hash, kFieldPrivate), CORVANE_FIELD(m_Kind, kFieldPrivate),
                     CORVANE_FIELD(m_Disposed, kFieldPrivate))
CORVANE_DEFINE_CLASS(MD5, CoreLibrary, "System.Security.Cryptography", "MD5", kClassPublic)
CORVANE_DEFINE_CLASS(SHA1, CoreLibrary, "System.Security.Cryptography", "SHA1", kClassPublic)
CORVANE_DEFINE_CLASS(SHA256, CoreLibrary, "System.Security.Cryptography", "SHA256", kClassPublic)
CORVANE_DEFINE_CLASS(HMACSHA256, CoreLibrary, "System.Security.Cryptography", "HMACSHA256", kClassPublic)
