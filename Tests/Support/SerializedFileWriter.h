#pragma once

// The serialized-file writer under the tests' names, with the fixture-file helper.

#include "Runtime/Serialization/Files/SerializedFileWriter.h"

#include <string>

namespace kestrum::test
{
typedef SerializedFileBytes Bytes;
using ::PatchBigEndian32;
using ::SerializedFileExternal;
using ::SerializedFileLayout;
using ::SerializedFileObject;
using ::SerializedFileType;
using ::SerializedFileWriter;
using ::StreamedDataOf;

// Writes the bytes to folder/name and returns the path.
std::string WriteFixtureFile(const std::string& folder, const std::string& name, const Bytes& bytes);
}
