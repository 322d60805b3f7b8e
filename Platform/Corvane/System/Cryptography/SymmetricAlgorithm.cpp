/*
 * Implements AES for Aes and RijndaelManaged, and the CryptoTransform that runs both AES and DES.
 * SymmetricAlgorithm keeps the key, IV, mode and padding, making key and IV on first read, and its
 * factory methods check them and copy them into a transform. From then on the transform is
 * independent: changing or clearing the algorithm object does not affect it. TransformFinalBlock
 * handles a whole message per call, choosing the libcrypto cipher from the key length and mode, or
 * from detail::DesCipher for DES.
 */
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"

#include "Platform/Corvane/System/Cryptography/ByteArrays.h"
#include "Platform/Corvane/System/Cryptography/DES.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace System::Security::Cryptography
{
namespace
{
// The AES block size, and so the IV size, is 16 bytes for all three key sizes.
constexpr int kBlockBytes = 16;

bool IsKeySize(int32_t bits)
{
    return bits == 128 || bits == 192 || bits == 256;
}

// Expects a key length already checked by IsKeySize; the default branch stands for 32 bytes and
// would also take any other length.
const EVP_CIPHER* CipherOf(size_t keyBytes, int32_t mode)
{
    const bool ecb = mode == static_cast<int32_t>(CipherMode::ECB);
    switch (keyBytes)
    {
    case 16: return ecb ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    case 24: return ecb ? EVP_aes_192_ecb() : EVP_aes_192_cbc();
    default: return ecb ? EVP_aes_256_ecb() : EVP_aes_256_cbc();
    }
}

corvane::Array<uint8_t>* RandomBytes(int32_t count)
{
    auto* bytes = corvane::Array<uint8_t>::New(count);
    RandomNumberGenerator::Fill(bytes->Data(), bytes->GetLength());
    return bytes;
}

void Wipe(corvane::Array<uint8_t>* bytes)
{
    if (bytes != nullptr)
        std::fill(bytes->begin(), bytes->end(), uint8_t{0});
}

// Lets a unique_ptr free the context when it goes out of scope.
struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
}

// Aes::Create and RijndaelManaged::New call this right after allocation, and both therefore start
// with the same settings.
void SymmetricAlgorithm::Initialize()
{
    m_KeySize = 256;
    m_Mode = static_cast<int32_t>(CipherMode::CBC);
    m_Padding = static_cast<int32_t>(PaddingMode::PKCS7);
}

// Takes the name from the object's class, so the error names Aes or RijndaelManaged rather than
// this base.
void SymmetricAlgorithm::CheckNotDisposed()
{
    if (m_Disposed)
        detail::RaiseDisposed(GetClass().GetName());
}

corvane::Array<uint8_t>* SymmetricAlgorithm::get_Key()
{
    CheckNotDisposed();
    if (m_Key == nullptr)
        GenerateKey();
    return detail::CopyOf(m_Key);
}

// The key size follows the key: after a 24-byte key is set, m_KeySize is 192 and GenerateKey makes
// 24-byte keys as well.
void SymmetricAlgorithm::set_Key(corvane::Array<uint8_t>* key)
{
    CheckNotDisposed();
    detail::RequireBytes(key, "value");
    if (!IsKeySize(key->get_Length() * 8))
        detail::RaiseCryptographic("Specified key is not a valid size for this algorithm.");
    m_Key = detail::CopyOf(key);
    m_KeySize = key->get_Length() * 8;
}

corvane::Array<uint8_t>* SymmetricAlgorithm::get_IV()
{
    CheckNotDisposed();
    if (m_IV == nullptr)
        GenerateIV();
    return detail::CopyOf(m_IV);
}

void SymmetricAlgorithm::set_IV(corvane::Array<uint8_t>* iv)
{
    CheckNotDisposed();
    detail::RequireBytes(iv, "value");
    if (iv->get_Length() != kBlockBytes)
        detail::RaiseCryptographic("Specified initialization vector (IV) does not match the block size for this "
                                   "algorithm.");
    m_IV = detail::CopyOf(iv);
}

void SymmetricAlgorithm::set_KeySize(int32_t bits)
{
    if (!IsKeySize(bits))
        detail::RaiseCryptographic("Specified key is not a valid size for this algorithm.");
    // A key of the old size no longer fits, so it is wiped and the next get_Key makes a new one.
    // Going from 256 to 128 thus loses a key that was set before, while setting the current size
    // again keeps it.
    if (bits != m_KeySize)
    {
        Wipe(m_Key);
        m_Key = nullptr;
    }
    m_KeySize = bits;
}

void SymmetricAlgorithm::set_BlockSize(int32_t bits)
{
    if (bits != 128)
        detail::RaiseCryptographic("Specified block size is not valid for this algorithm.");
}

void SymmetricAlgorithm::set_Mode(int32_t mode)
{
    if (mode != static_cast<int32_t>(CipherMode::CBC) && mode != static_cast<int32_t>(CipherMode::ECB))
        detail::RaiseCryptographic("Specified cipher mode is not valid for this algorithm.");
    m_Mode = mode;
}

void SymmetricAlgorithm::set_Padding(int32_t padding)
{
    if (padding < static_cast<int32_t>(PaddingMode::None) || padding > static_cast<int32_t>(PaddingMode::Zeros))
        detail::RaiseCryptographic("Specified padding mode is not valid for this algorithm.");
    m_Padding = padding;
}

void SymmetricAlgorithm::GenerateKey()
{
    CheckNotDisposed();
    m_Key = RandomBytes(m_KeySize / 8);
}

void SymmetricAlgorithm::GenerateIV()
{
    CheckNotDisposed();
    m_IV = RandomBytes(kBlockBytes);
}

// Only the length of the key passed in counts, not m_KeySize, so a 16-byte key works on an object
// set to 256 bits. In CBC mode the IV must be exactly 16 bytes; unlike DES, a longer one is
// refused and not cut. In ECB mode the argument is ignored and null is passed on.
CryptoTransform* SymmetricAlgorithm::MakeTransform(bool encrypt, corvane::Array<uint8_t>* key,
                                                   corvane::Array<uint8_t>* iv)
{
    CheckNotDisposed();
    detail::RequireBytes(key, "rgbKey");
    if (!IsKeySize(key->get_Length() * 8))
        detail::RaiseCryptographic("Specified key is not a valid size for this algorithm.");
    const bool needsIV = m_Mode != static_cast<int32_t>(CipherMode::ECB);
    if (needsIV && (iv == nullptr || iv->get_Length() != kBlockBytes))
        detail::RaiseCryptographic("Specified initialization vector (IV) does not match the block size for this "
                                   "algorithm.");
    return CryptoTransform::New(encrypt, key, needsIV ? iv : nullptr, m_Mode, m_Padding);
}

// Key and IV come from the getters, which create and store whatever is unset. The caller can read
// them afterwards to decrypt what this transform produced.
CryptoTransform* SymmetricAlgorithm::CreateEncryptor()
{
    return MakeTransform(true, get_Key(), get_IV());
}

CryptoTransform* SymmetricAlgorithm::CreateEncryptor(corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv)
{
    return MakeTransform(true, key, iv);
}

CryptoTransform* SymmetricAlgorithm::CreateDecryptor()
{
    return MakeTransform(false, get_Key(), get_IV());
}

CryptoTransform* SymmetricAlgorithm::CreateDecryptor(corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv)
{
    return MakeTransform(false, key, iv);
}

// Zeroes the arrays before letting go of them. Transforms made earlier keep working, since they
// hold their own copies.
void SymmetricAlgorithm::Clear()
{
    Wipe(m_Key);
    Wipe(m_IV);
    m_Key = nullptr;
    m_IV = nullptr;
    m_Disposed = true;
}

Aes* Aes::Create()
{
    auto* made = static_cast<Aes*>(corvane::NewObject(corvane::ClassOf<Aes>()));
    made->Initialize();
    return made;
}

RijndaelManaged* RijndaelManaged::New()
{
    auto* made = static_cast<RijndaelManaged*>(corvane::NewObject(corvane::ClassOf<RijndaelManaged>()));
    made->Initialize();
    return made;
}

// Does no checking of its own; key, IV, mode and padding must already have passed through a
// MakeTransform.
CryptoTransform* CryptoTransform::New(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv,
                                      int32_t mode, int32_t padding)
{
    auto* made = static_cast<CryptoTransform*>(corvane::NewObject(corvane::ClassOf<CryptoTransform>()));
    made->m_Encrypt = encrypt;
    made->m_Key = detail::CopyOf(key);
    made->m_IV = detail::CopyOf(iv);
    made->m_Mode = mode;
    made->m_Padding = padding;
    return made;
}

// The cipher mark is what sends TransformFinalBlock to the DES cipher; without it the 8-byte key
// would fall into the AES branch.
CryptoTransform* CryptoTransform::NewDes(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv,
                                         int32_t mode, int32_t padding)
{
    CryptoTransform* made = New(encrypt, key, iv, mode, padding);
    made->m_Cipher = static_cast<int32_t>(BlockCipher::kDes);
    return made;
}

// Transforms count bytes as one complete message. A new context starts from m_IV on each call, so
// nothing chains from one call to the next and the same input gives the same output.
corvane::Array<uint8_t>* CryptoTransform::TransformFinalBlock(corvane::Array<uint8_t>* input, int32_t offset,
                                                              int32_t count)
{
    if (m_Disposed)
        detail::RaiseDisposed("CryptoTransform");
    detail::RequireRange(input, offset, count);
    const bool pkcs7 = m_Padding == static_cast<int32_t>(PaddingMode::PKCS7);
    const int32_t blockBytes = BlockBytes();
    const bool des = m_Cipher == static_cast<int32_t>(BlockCipher::kDes);
    // Raises when the legacy provider is missing.
    const EVP_CIPHER* cipher =
        des ? detail::DesCipher(m_Mode == static_cast<int32_t>(CipherMode::ECB)) : CipherOf(m_Key->GetLength(), m_Mode);
    std::vector<uint8_t> data(input->Data() + offset, input->Data() + offset + count);
    // A partial block is acceptable only when encrypting with PKCS #7, where libcrypto fills it
    // up. Otherwise decryption fails, None fails, and Zeros falls through to the resize below.
    if (count % blockBytes != 0 && !(m_Encrypt && pkcs7))
    {
        if (!m_Encrypt)
            detail::RaiseCryptographic("Length of the data to decrypt is invalid.");
        if (m_Padding == static_cast<int32_t>(PaddingMode::None))
            detail::RaiseCryptographic("The input data is not a complete block.");
        // Rounds up to the next whole block: 20 bytes with a 16-byte block become (20 / 16 + 1) *
        // 16 = 32. Input that is already whole never gets here, so 32 bytes stay 32. Decryption
        // does not strip these zeros, because nothing records how many were added.
        data.resize((data.size() / blockBytes + 1) * blockBytes, 0); // zero padding
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    // Padding is on by default in libcrypto, so it has to be turned off explicitly for None and
    // Zeros, or encryption would add a further block.
    if (!context ||
        EVP_CipherInit_ex(context.get(), cipher, nullptr, m_Key->Data(), m_IV != nullptr ? m_IV->Data() : nullptr,
                          m_Encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), pkcs7 ? 1 : 0) != 1)
        detail::RaiseCryptographic("The cipher could not be set up.");
    // One extra block leaves room for PKCS #7, which adds a full block to input that is already
    // whole: 16 bytes become 32.
    std::vector<uint8_t> output(data.size() + blockBytes);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, data.data(), static_cast<int>(data.size())) != 1)
        detail::RaiseCryptographic("The data could not be transformed.");
    // Writes the last block after the bytes from the update. With PKCS #7, 20 bytes under AES give
    // 16 from the update and 16 from here. When decrypting, this is the step that checks and
    // removes the padding, hence the separate message.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1)
        detail::RaiseCryptographic(m_Encrypt ? "The data could not be transformed."
                                             : "Padding is invalid and cannot be removed.");
    return detail::NewBytes(output.data(), static_cast<size_t>(written + finalWritten));
}

// The arrays stay in place, zeroed, so the flag is what stops TransformFinalBlock from running
// with an all-zero key.
void CryptoTransform::Dispose()
{
    Wipe(m_Key);
    Wipe(m_IV);
    m_Disposed = true;
}
}

using namespace corvane;
using namespace System::Security::Cryptography;

// CryptoTransform is registered under the name CryptoAPITransform, which differs from its C++
// name.
CORVANE_DEFINE_CLASS(SymmetricAlgorithm, CoreLibrary, "System.Security.Cryptography", "SymmetricAlgorithm",
                     kClassPublic | kClassAbstract, CORVANE_FIELD(m_Key, kFieldPrivate),
                     CORVANE_FIELD(m_IV, kFieldPrivate), CORVANE_FIELD(m_KeySize, kFieldPrivate),
                     CORVANE_FIELD(m_Mode, kFieldPrivate), CORVANE_FIELD(m_Padding, kFieldPrivate),
                     CORVANE_FIELD(m_Disposed, kFieldPrivate))
CORVANE_DEFINE_CLASS(Aes, CoreLibrary, "System.Security.Cryptography", "Aes", kClassPublic)
CORVANE_DEFINE_CLASS(RijndaelManaged, CoreLibrary, "System.Security.Cryptography", "RijndaelManaged", kClassPublic)
CORVANE_DEFINE_CLASS(CryptoTransform, CoreLibrary, "System.Security.Cryptography", "CryptoAPITransform",
                     kClassPublic | kClassSealed, CORVANE_FIELD(m_Key, kFieldPrivate),
                     CORVANE_FIELD(m_IV, kFieldPrivate), CORVANE_FIELD(m_Mode, kFieldPrivate),
                     CORVANE_FIELD(m_Padding, kFieldPrivate), CORVANE_FIELD(m_Cipher, kFieldPrivate),
                     CORVANE_FIELD(m_Encrypt, kFieldPrivate), CORVANE_FIELD(m_Disposed, kFieldPrivate))
