#pragma once

// The engine as the fuzz targets use it: objects of the classes that can be made, deleted with
// their holder, and files held in memory.

#include <cstdint>
#include <string>
#include <vector>

class Object;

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

// Puts the bytes in memory under the path, which starts with "fuzz:/", replacing any earlier file of
// that path; every file operation on it then reads these bytes.
void SetMemoryFile(const std::string& path, const std::vector<uint8_t>& bytes);
}
