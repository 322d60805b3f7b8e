#pragma once

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tools/kestrum-datagen/DataFolderNameSpace.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Object;

// The files of the data folder being built: the objects the builder made, each placed in a file
// under a local identifier, written through the engine's own transfers and the serialized-file
// writer. Files are written in the order the caller asks; each object keeps its place.
class DataFolderWriter
{
public:
    DataFolderWriter(const std::string& folder, std::string& error) : m_Folder(folder), m_Error(error) {}

    // A new object of the class through the class registry, reset; null when the build has none.
    template<class T>
    T* Make(int32_t classID)
    {
        Object* object = ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        if (object != nullptr)
            object->Reset();
        return static_cast<T*>(object);
    }

    void Place(Object& object, const char* fileName, int64_t localIdentifier);
    // The next free local identifier of the file.
    int64_t NextLocalIdentifier(const char* fileName) { return static_cast<int64_t>(m_Files[fileName].size()) + 1; }
    // Every placed object of the class or one derived from it, file by file in name order.
    std::vector<Object*> PlacedObjectsOf(int32_t classID) const;
    // The file the object was placed in; null for one never placed.
    const std::string* FileOf(int32_t instanceID) const { return m_Names.FileOf(instanceID); }
    // Whether an object was placed in the file.
    bool HasFile(const char* fileName) const { return m_Files.count(fileName) != 0; }

    // Appends the bytes to the resource file beside the serialized file ("NAME.resS"), where an
    // object's streamed data lie; their offset there. Bytes are kept aligned to 16.
    uint64_t AppendResource(const char* fileName, const std::string& bytes);
    // The resource file's name for the serialized file, as objects store it.
    static std::string ResourceFileName(const char* fileName) { return std::string(fileName) + ".resS"; }
    // Writes every resource file made so far.
    bool WriteResourceFiles();

    // Records the reason; always false.
    bool Fail(const std::string& what);

    // Writes the file with its placed objects (none is an empty file), on disk under its own name
    // or the one given.
    bool WriteFile(const char* fileName, const char* diskName = nullptr);
    // Writes the file as the one serialized-file node of the same name of an archive (LZ4 blocks)
    // at the path under the folder, making its folder.
    bool WriteArchive(const char* fileName, const std::string& diskPath);
    // Only objects of the file itself may refer to its objects: writing another file that does
    // fails, naming both (a bundle's objects exist only while the bundle is loaded).
    void SealFile(const std::string& fileName) { m_Sealed.push_back(fileName); }

private:
    struct PlacedObject
    {
        Object* object;
        int64_t localIdentifier;
    };

    // The file's serialized bytes; false when it refers into a sealed file.
    bool SerializeFile(const char* fileName, std::vector<uint8_t>& bytes);
    bool WriteBytes(const char* fileName, const std::vector<uint8_t>& bytes);

    std::string m_Folder;
    std::string& m_Error;
    DataFolderNameSpace m_Names;
    std::map<std::string, std::vector<PlacedObject>> m_Files;
    std::map<std::string, std::vector<uint8_t>> m_Resources;
    std::vector<std::string> m_Sealed;
};
