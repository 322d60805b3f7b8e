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
    // Places a placed object in another file, after every local identifier that file has; its
    // old identifier is left free. Moves come after the last placement: the next free identifier
    // counts a file's objects.
    void Move(Object& object, const std::string& fileName);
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
    // The resource file's path for the serialized file, as objects store it: beside it in the data
    // folder, or inside the archive of a sealed file.
    std::string ResourcePathOf(const char* fileName) const { return StoredPathOf(fileName) + kResourceSuffix; }
    // Writes every resource file made so far, but those of sealed files (their archives hold them).
    bool WriteResourceFiles();

    // Records the reason; always false.
    bool Fail(const std::string& what);

    // Writes the file with its placed objects (none is an empty file), on disk under its own name
    // or the one given.
    bool WriteFile(const char* fileName, const char* diskName = nullptr);
    // Writes plain bytes at the path under the folder, making its missing folders.
    bool WriteDataFile(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    // Writes the files, in order, as serialized-file nodes of their names of an archive (LZ4
    // blocks) at the path under the folder, making its folder; each file's resource file follows
    // it as a plain node.
    bool WriteArchive(const std::vector<std::string>& fileNames, const std::string& diskPath);
    // The file is a bundle's, stored at the path (where the player mounts it): only the bundle's own
    // objects and other bundles' may refer to its objects, through that path; writing another file
    // that does fails, naming both (a bundle's objects exist only while the bundle is loaded).
    void SealFile(const std::string& fileName, const std::string& storedPath) { m_Sealed[fileName] = storedPath; }
    bool IsSealed(const std::string& fileName) const { return m_Sealed.count(fileName) != 0; }
    // Every object placed in the file, in placing order.
    std::vector<Object*> ObjectsIn(const std::string& fileName) const;

private:
    struct PlacedObject
    {
        Object* object;
        int64_t localIdentifier;
    };

    static constexpr char kResourceSuffix[] = ".resS";

    // The path other files and objects name the file by: its stored path when sealed, else its name.
    std::string StoredPathOf(const std::string& fileName) const;
    // The file's serialized bytes; false when a file that is not sealed refers into a sealed one.
    bool SerializeFile(const char* fileName, std::vector<uint8_t>& bytes);
    bool WriteBytes(const char* fileName, const std::vector<uint8_t>& bytes);

    std::string m_Folder;
    std::string& m_Error;
    DataFolderNameSpace m_Names;
    std::map<std::string, std::vector<PlacedObject>> m_Files;
    std::map<std::string, std::vector<uint8_t>> m_Resources;
    // Sealed file -> its stored path.
    std::map<std::string, std::string> m_Sealed;
};
