#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}
namespace System::Security::Cryptography
{
class DES;
}

// Enciphers a text to Base64 and back with DES in CBC mode and PKCS #7 padding, under a key and an
// initialisation vector given as texts (their UTF-8 bytes: the key exactly 8 bytes and not a weak
// key, the vector at least 8 bytes, of which the first 8 count). This is the format the backend
// speaks; it has no integrity check. Callers take key and vector from their configuration.
class TextCipher : public corvane::Object
{
    CORVANE_CLASS(TextCipher, corvane::Object)

public:
    // The Base64 form of the enciphered UTF-8 text. A missing text, key or vector raises
    // System.ArgumentNullException; a bad key or vector raises CryptographicException.
    static corvane::String* Encrypt(corvane::String* plainText, corvane::String* key, corvane::String* vector);
    // The deciphered text into the output, or the empty text and false: for missing arguments
    // silently, for a failure of decoding or deciphering after one log line that names the kind of
    // failure only (never the key, the vector or either text).
    static bool TryDecrypt(corvane::String* cipherText, corvane::String* key, corvane::String* vector,
                           corvane::String** plainText);
    // A new DES cipher set up for CBC, PKCS #7 and 64-bit blocks.
    static System::Security::Cryptography::DES* CreateCipher();

    static constexpr char kMissingArgumentText[] = "text, key and vector";
    static constexpr char kDecryptFailedMessage[] = "TextCipher could not decipher the text";
};
