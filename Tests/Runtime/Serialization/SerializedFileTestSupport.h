#pragma once

// Opening writer-made serialized files from a private folder, and text assets to put in them, for
// the serialized-file and text-asset tests.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Serialization/TextAsset.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A registered object of the class, deleted at the end of the scope.
template<class T>
struct Produced
{
    explicit Produced(int32_t classID = T::kClassID)
        : object(static_cast<T*>(ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)))
    {
    }
    ~Produced() { DeleteObjectImmediately(object); }
    Produced(const Produced&) = delete;
    Produced& operator=(const Produced&) = delete;
    T* operator->() { return object; }
    T& operator*() { return *object; }
    T* object;
};

// A text asset as an older build stored it: the name and the script, no path.
class PathlessTextAsset : public NamedObject
{
public:
    PathlessTextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int32_t GetDynamicClassID() const override { return TextAsset::kClassID; }
    DECLARE_OBJECT_TRANSFER()
    CoreString script;
};

struct TextAssetContent
{
    int64_t pathID;
    std::string name;
    std::string script;
    std::string path;
};

// Adds one text-asset type (with its current layout) and the assets as its objects.
inline void AddTextAssets(SerializedFileWriter& writer, const std::vector<TextAssetContent>& assets)
{
    Produced<TextAsset> asset;
    const int32_t type = writer.AddType(SerializedFileType::Of(*asset));
    for (const TextAssetContent& content : assets)
    {
        asset->SetName(content.name.c_str());
        asset->SetScriptText(CoreString(content.script.data(), content.script.size()));
        asset->SetPathName(CoreString(content.path.data(), content.path.size()));
        writer.AddObject(SerializedFileObject::Of(*asset, content.pathID, type));
    }
}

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
