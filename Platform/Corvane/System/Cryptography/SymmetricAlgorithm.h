#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace System::Security::Cryptography
{
enum class CipherMode : int32_t
{
    CBC = 1,
    ECB = 2,
};

enum class PaddingMode : int32_t
{
    None = 1,
    PKCS7 = 2,
    Zeros = 3,
};

class CryptoTransform;

// AES (the only block size is 128 bits) over libcrypto. The key (128, 192 or 256 bits) and the IV
// are made from the system's random source until set; the defaults are a 256-bit key, CBC and
// PKCS #7 padding. Keys and IVs are copied in and out.
class SymmetricAlgorithm : public corvane::Object
{
    CORVANE_CLASS(SymmetricAlgorithm, corvane::Object)

public:
    corvane::Array<uint8_t>* get_Key();
    // A key of another length raises System.Security.Cryptography.CryptographicException.
    void set_Key(corvane::Array<uint8_t>* key);
    corvane::Array<uint8_t>* get_IV();
    // An IV other than 16 bytes raises System.Security.Cryptography.CryptographicException.
    void set_IV(corvane::Array<uint8_t>* iv);
    int32_t get_KeySize() { return m_KeySize; }
    // 128, 192 or 256; a new size drops the key.
    void set_KeySize(int32_t bits);
    int32_t get_BlockSize() { return 128; }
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

protected:
    void Initialize();

private:
    CryptoTransform* MakeTransform(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv);
    void CheckNotDisposed();

    corvane::Array<uint8_t>* m_Key = nullptr;
    corvane::Array<uint8_t>* m_IV = nullptr;
    int32_t m_KeySize = 256;
    int32_t m_Mode = static_cast<int32_t>(CipherMode::CBC);
    int32_t m_Padding = static_cast<int32_t>(PaddingMode::PKCS7);
    bool m_Disposed = false;
};

class Aes : public SymmetricAlgorithm
{
    CORVANE_CLASS(Aes, SymmetricAlgorithm)

public:
    static Aes* Create();
};

class RijndaelManaged : public SymmetricAlgorithm
{
    CORVANE_CLASS(RijndaelManaged, SymmetricAlgorithm)

public:
    static RijndaelManaged* New();
};

// The block ciphers a transform runs.
enum class BlockCipher : int32_t
{
    kAes = 0,
    kDes = 1,
};

// One direction of a cipher with its own copy of key, IV, mode and padding. Each
// TransformFinalBlock is a whole message from the IV.
class CryptoTransform : public corvane::Object
{
    CORVANE_CLASS(CryptoTransform, corvane::Object)

public:
    static CryptoTransform* New(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv, int32_t mode,
                                int32_t padding);
    // A DES transform: an 8-byte key and, for CBC, an 8-byte IV (the caller checks both).
    static CryptoTransform* NewDes(bool encrypt, corvane::Array<uint8_t>* key, corvane::Array<uint8_t>* iv,
                                   int32_t mode, int32_t padding);
    // Raises System.Security.Cryptography.CryptographicException for input that is not whole
    // blocks where they are needed and for padding that does not check out.
    corvane::Array<uint8_t>* TransformFinalBlock(corvane::Array<uint8_t>* input, int32_t offset, int32_t count);
    int32_t get_InputBlockSize() { return BlockBytes(); }
    int32_t get_OutputBlockSize() { return BlockBytes(); }
    void Dispose();

private:
    int32_t BlockBytes() const { return m_Cipher == static_cast<int32_t>(BlockCipher::kDes) ? 8 : 16; }

    corvane::Array<uint8_t>* m_Key = nullptr;
    corvane::Array<uint8_t>* m_IV = nullptr;
    int32_t m_Mode = 0;
    int32_t m_Padding = 0;
    int32_t m_Cipher = static_cast<int32_t>(BlockCipher::kAes);
    bool m_Encrypt = false;
    bool m_Disposed = false;
};
}
