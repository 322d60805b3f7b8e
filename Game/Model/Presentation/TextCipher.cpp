/*
 * Turns a text into Base64 cipher text and back by chaining streams around a DES cipher.
 * Encrypting pushes characters through a writer and a cipher stream into a memory stream;
 * decrypting pulls them from a memory stream through a cipher stream into a reader. Both
 * directions take their settings from CreateCipher, and both clear the cipher and zero the key and
 * vector bytes once the stream work has succeeded or raised a script exception. They differ in how
 * a failure shows: Encrypt raises, while TryDecrypt returns false.
 */
#include "Game/Model/Presentation/TextCipher.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Cryptography/CryptoStream.h"
#include "Platform/Corvane/System/Cryptography/DES.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Platform/Corvane/System/IO/StreamText.h"

#include <algorithm>

namespace
{
using namespace System::Security::Cryptography;

// Closes what was opened, innermost reader or writer first; a failure while closing after another
// failure does not hide the first.
template<class Outer>
void CloseQuietly(Outer* outer)
{
    // Null when the failure came before this reader, writer or stream was made.
    if (outer == nullptr)
        return;
    try
    {
        outer->Close();
    }
    catch (const corvane::ScriptThrow&)
    {
    }
}

void WipeBytes(corvane::Array<uint8_t>* bytes)
{
    if (bytes != nullptr)
        std::fill(bytes->begin(), bytes->end(), uint8_t{0});
}
}

// Shared by both directions: a change of mode or padding here also stops texts enciphered earlier
// from being read back.
DES* TextCipher::CreateCipher()
{
    DES* cipher = DES::Create();
    cipher->set_Mode(static_cast<int32_t>(CipherMode::CBC));
    cipher->set_Padding(static_cast<int32_t>(PaddingMode::PKCS7));
    cipher->set_BlockSize(64);
    return cipher;
}

corvane::String* TextCipher::Encrypt(corvane::String* plainText, corvane::String* key, corvane::String* vector)
{
    // An empty plain text is accepted: padding alone fills one block of 8 bytes, which gives 12
    // Base64 characters.
    if (plainText == nullptr || corvane::String::IsNullOrEmpty(key) || corvane::String::IsNullOrEmpty(vector))
        corvane::Raise(corvane::CreateArgumentNullException(kMissingArgumentText));
    DES* cipher = CreateCipher();
    corvane::Array<uint8_t>* keyBytes = System::Text::Encoding::get_UTF8()->GetBytes(key);
    corvane::Array<uint8_t>* vectorBytes = System::Text::Encoding::get_UTF8()->GetBytes(vector);
    auto* memory = System::IO::MemoryStream::New();
    CryptoStream* sealing = nullptr;
    System::IO::StreamWriter* writer = nullptr;
    try
    {
        sealing = CryptoStream::New(memory, cipher->CreateEncryptor(keyBytes, vectorBytes),
                                    static_cast<int32_t>(CryptoStreamMode::Write));
        writer = System::IO::StreamWriter::New(sealing);
        writer->Write(plainText);
        // The order matters: Flush moves the writer's buffered characters into the cipher stream,
        // then FlushFinalBlock pads and writes the last block. Calling ToArray before that would
        // miss the end of the text. Five UTF-8 bytes get three bytes of padding, so 8 bytes reach
        // the memory stream.
        writer->Flush();
        sealing->FlushFinalBlock();
        corvane::String* sealed = System::Convert::ToBase64String(memory->ToArray());
        writer->Close();
        sealing->Close();
        memory->Close();
        cipher->Clear();
        WipeBytes(keyBytes);
        WipeBytes(vectorBytes);
        return sealed;
    }
    catch (const corvane::ScriptThrow&)
    {
        // The writer goes first because closing it may still write into the stream beneath it. The
        // failure that led here is raised again at the end.
        CloseQuietly(writer);
        CloseQuietly(sealing);
        CloseQuietly(memory);
        cipher->Clear();
        WipeBytes(keyBytes);
        WipeBytes(vectorBytes);
        throw;
    }
}

bool TextCipher::TryDecrypt(corvane::String* cipherText, corvane::String* key, corvane::String* vector,
                            corvane::String** plainText)
{
    *plainText = corvane::String::Empty();
    if (corvane::String::IsNullOrEmpty(cipherText) || corvane::String::IsNullOrEmpty(key) ||
        corvane::String::IsNullOrEmpty(vector))
        return false;
    DES* cipher = CreateCipher();
    corvane::Array<uint8_t>* keyBytes = System::Text::Encoding::get_UTF8()->GetBytes(key);
    corvane::Array<uint8_t>* vectorBytes = System::Text::Encoding::get_UTF8()->GetBytes(vector);
    System::IO::MemoryStream* memory = nullptr;
    CryptoStream* opening = nullptr;
    System::IO::StreamReader* reader = nullptr;
    bool deciphered = false;
    try
    {
        // Decoding and the creation of the decryptor sit inside the try, so malformed Base64 or an
        // unusable key gives false instead of an exception.
        memory = System::IO::MemoryStream::New(System::Convert::FromBase64String(cipherText));
        opening = CryptoStream::New(memory, cipher->CreateDecryptor(keyBytes, vectorBytes),
                                    static_cast<int32_t>(CryptoStreamMode::Read));
        reader = System::IO::StreamReader::New(opening);
        *plainText = reader->ReadToEnd();
        // A failure while closing counts too: the text just read is then replaced by the empty
        // text.
        reader->Close();
        opening->Close();
        memory->Close();
        deciphered = true;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        CloseQuietly(reader);
        CloseQuietly(opening);
        CloseQuietly(memory);
        *plainText = corvane::String::Empty();
        // The exceptions of decoding and deciphering carry fixed texts, never the data.
        GameLog::LogException(corvane::String::New(kDecryptFailedMessage), thrown.GetException());
    }
    cipher->Clear();
    WipeBytes(keyBytes);
    WipeBytes(vectorBytes);
    return deciphered;
}

CORVANE_DEFINE_CLASS(TextCipher, GameAssembly, "", "TextCipher",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Encrypt),
                     CORVANE_METHOD(TryDecrypt), CORVANE_METHOD(CreateCipher))
