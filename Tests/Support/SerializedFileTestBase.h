#pragma once

// Opening writer-made serialized files from a private folder, and engine objects to read them
// into, for the tests of every class that is stored in such files.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Failure messages name the result by its stored value.
inline void PrintTo(SerializedFileLoadResult result, std::ostream* stream)
{
    *stream << static_cast<int32_t>(result);
}

namespace kestrum::test
{
struct ReleaseSerializedFile
{
    void operator()(SerializedFile* file) const { file->Release(); }
};
typedef std::unique_ptr<SerializedFile, ReleaseSerializedFile> SerializedFilePtr;

// A registered object of the class, deleted at the end of the scope. It starts the object model
// first, so a fixture may hold one as a member that is made before its own set-up runs.
template<class T>
struct Produced
{
    explicit Produced(int32_t classID = T::kClassID)
        : object((EnsureObjectModelStarted(),
                  static_cast<T*>(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault))))
    {
    }
    ~Produced() { DeleteObjectImmediately(object); }
    Produced(const Produced&) = delete;
    Produced& operator=(const Produced&) = delete;
    T* operator->() { return object; }
    T& operator*() { return *object; }
    T* object;
};

// No result the reader gives: what a result holds until a test's Open stores one.
constexpr SerializedFileLoadResult kNotOpened = static_cast<SerializedFileLoadResult>(2);

// The object model, a file system and the asynchronous reader for the test's lifetime, and a
// private folder for the fixture files.
class SerializedFileTestBase : public FileSystemTestBase
{
protected:
    SerializedFileTestBase()
    {
        EnsureObjectModelStarted();
        CreateAsyncReadManager();
    }
    ~SerializedFileTestBase() override { DestroyAsyncReadManager(); }

    // Writes the bytes to a new fixture file and opens it like the persistent manager does. Every
    // call writes a file of its own: the reader keeps files open, and a file rewritten under an
    // open handle may be read from stale buffers.
    SerializedFilePtr Open(const Bytes& bytes, SerializedFileLoadResult* result, uint32_t options = 0,
                           uint64_t startOffset = 0, int64_t readableEnd = -1)
    {
        m_Path = WriteFixtureFile(m_Folder.Path(), "fixture" + std::to_string(m_FileCount++) + ".assets", bytes);
        return OpenPath(m_Path, result, options, startOffset, readableEnd);
    }

    SerializedFilePtr OpenPath(const std::string& path, SerializedFileLoadResult* result, uint32_t options = 0,
                               uint64_t startOffset = 0, int64_t readableEnd = -1)
    {
        SerializedFilePtr file(KS_NEW(SerializedFile, MemoryLabel::Serialization)());
        ResourceImageGroup images;
        LoadCompanionResourceImages(path.c_str(), images);
        *result = file->InitializeRead(path.c_str(), images, kSerializedFileCacheBlockSize,
                                       kSerializedFileCacheBlockCount, options, startOffset, readableEnd);
        return file;
    }

    SerializedFileLoadResult ResultOf(const Bytes& bytes, uint32_t options = 0)
    {
        SerializedFileLoadResult result = kNotOpened;
        Open(bytes, &result, options);
        return result;
    }

    std::string m_Path;
    int m_FileCount = 0;
};
}
