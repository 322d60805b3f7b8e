#pragma once

// The engine as the fuzz targets use it: objects of the classes that can be made, deleted with
// their holder, and files held in memory.

#include <cstdint>
#include <string>
#include <vector>

class Object;
class SerializedFile;
enum class SerializedFileLoadResult : int32_t;

namespace kestrum::fuzz
{
// The classes whose objects the class registry can produce, in class-ID order.
const std::vector<int32_t>& ProducibleClasses();

class ScopedObject
{
public:
    // A new object of the class; Get() is null when the class cannot be made.
    explicit ScopedObject(int32_t classID);
    ~ScopedObject();
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

    Object* Get() const { return m_Object; }

private:
    Object* m_Object;
};

// A serialized file opened for reading at the start offset of the path, released when it goes.
class OpenedFile
{
public:
    OpenedFile(const char* path, uint64_t startOffset);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool Accepted() const;
    SerializedFile& Get() { return *m_File; }

private:
    SerializedFile* m_File;
    SerializedFileLoadResult m_Result;
};

// Puts the bytes in memory under the path, which starts with "fuzz:/", replacing any earlier file of
// that path; every file operation on it then reads these bytes.
void SetMemoryFile(const std::string& path, const std::vector<uint8_t>& bytes);
}
