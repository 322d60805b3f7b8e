#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace System::Security::Cryptography
{
// PBKDF2 with HMAC-SHA1. Successive GetBytes calls continue one key stream: GetBytes(16) twice
// gives the same bytes as GetBytes(32). A password string is taken as UTF-8.
class Rfc2898DeriveBytes : public corvane::Object
{
    CORVANE_CLASS(Rfc2898DeriveBytes, corvane::Object)

public:
    // A salt under 8 bytes raises System.ArgumentException, iterations under 1
    // System.ArgumentOutOfRangeException, null arguments System.ArgumentNullException.
    static Rfc2898DeriveBytes* New(corvane::String* password, corvane::Array<uint8_t>* salt, int32_t iterations);
    static Rfc2898DeriveBytes* New(corvane::Array<uint8_t>* password, corvane::Array<uint8_t>* salt,
                                   int32_t iterations);
    // A count under 1 raises System.ArgumentOutOfRangeException.
    corvane::Array<uint8_t>* GetBytes(int32_t count);
    void Reset() { m_Position = 0; }
    int32_t get_IterationCount() { return m_Iterations; }
    corvane::Array<uint8_t>* get_Salt();
    void Dispose();

private:
    corvane::Array<uint8_t>* m_Password = nullptr;
    corvane::Array<uint8_t>* m_Salt = nullptr;
    int32_t m_Iterations = 0;
    int32_t m_Position = 0;
};
}
