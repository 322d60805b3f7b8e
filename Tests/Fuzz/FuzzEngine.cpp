#include "Tests/Fuzz/FuzzEngine.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Tests/Support/FakeFileSystemHandler.h"

#include <algorithm>

namespace kestrum::fuzz
{
const std::vector<int32_t>& ProducibleClasses()
{
    static const std::vector<int32_t> classes = [] {
        dynamic_array<int32_t> derived(MemoryLabel::DynamicArray);
        ClassRegistry::FindAllDerivedClasses(Object::kClassID, derived, DerivedClasses::kConcreteOnly);
        std::vector<int32_t> producible;
        for (const int32_t classID : derived)
        {
            const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(classID);
            if (record != nullptr && record->factory != nullptr)
                producible.push_back(classID);
        }
        std::sort(producible.begin(), producible.end());
        return producible;
    }();
    return classes;
}

ScopedObject::ScopedObject(int32_t classID)
    : m_Object(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault))
{
}

ScopedObject::~ScopedObject()
{
    if (m_Object != nullptr)
        DeleteObjectImmediately(m_Object);
}

void SetMemoryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    static test::FakeFileSystemHandler* files = [] {
        auto* handler = new test::FakeFileSystemHandler("fuzz:/", "Fuzz");
        GetFileSystem()->Mount(handler);
        return handler;
    }();
    files->AddFile(path, std::string(bytes.begin(), bytes.end()));
}
}
