#pragma once

#include "Platform/Corvane/Array.h"

#include <cstddef>
#include <cstdint>

// What the cryptography classes share: argument checks with the class library's exceptions, and
// byte arrays made from native buffers.
namespace System::Security::Cryptography::detail
{
// Null raises System.ArgumentNullException naming the parameter.
void RequireBytes(corvane::Array<uint8_t>* bytes, const char* parameterName);
// Null, or a range outside the array, raises the class library's argument exceptions.
void RequireRange(corvane::Array<uint8_t>* bytes, int32_t offset, int32_t count);
corvane::Array<uint8_t>* NewBytes(const uint8_t* data, size_t size);
// A copy, so that callers cannot change what an object holds (and the other way round).
corvane::Array<uint8_t>* CopyOf(corvane::Array<uint8_t>* bytes);
[[noreturn]] void RaiseCryptographic(const char* message);
[[noreturn]] void RaiseDisposed(const char* objectName);
}
