/*
 * Gives fuzz targets engine objects, serialized files and in-memory files without manual clean-up.
 * Bytes stored by SetMemoryFile under a "fuzz:/" path can be opened by an OpenedFile on the same
 * path, so they must be set first. The class list and the mounted handler are made on first use
 * and shared by later calls.
 */
#include "Tests/Fuzz/FuzzEngine.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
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
            // A concrete class may still have no factory, and such a class is left out.
            if (record != nullptr && record->factory != nullptr)
                producible.push_back(classID);
        }
        // Sorting keeps the result independent of the order in which the registry lists the
        // classes.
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

OpenedFile::OpenedFile(const char* path, uint64_t startOffset)
    : m_File(KS_NEW(SerializedFile, MemoryLabel::Serialization)())
{
    ResourceImageGroup images;
    m_Result = m_File->InitializeRead(path, images, kSerializedFileCacheBlockSize, kSerializedFileCacheBlockCount, 0,
                                      startOffset);
}

OpenedFile::~OpenedFile()
{
    // Runs for a refused file too, since the constructor allocates it before reading.
    m_File->Release();
}

bool OpenedFile::Accepted() const
{
    return m_Result == SerializedFileLoadResult::kAccepted;
}

void SetMemoryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The static's initialiser mounts the handler once; later calls only add files to it. The file
    // system must exist by then.
    static test::FakeFileSystemHandler* files = [] {
        auto* handler = new test::FakeFileSystemHandler("fuzz:/", "Fuzz");
        GetFileSystem()->Mount(handler);
        return handler;
    }();
    files->AddFile(path, std::string(bytes.begin(), bytes.end()));
}
}
