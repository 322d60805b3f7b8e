/*
 * Keeps the objects of a build sorted by the file they will go into and turns each file's list
 * into bytes, written loose or packed into an archive. Place records an object twice, in the name
 * space for references and in the file's list for writing, and the two must agree. SerializeFile
 * is shared by WriteFile and WriteArchive. Raw data added by AppendResource travels beside the
 * serialized file it belongs to: inside the archive for a bundle's file, on disk for the others.
 */
#include "Tools/kestrum-datagen/DataFolderWriter.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageWriter.h"
#include "Runtime/FileSystems/Compression/CompressionKind.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Serialization/Files/SerializedFileWriter.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Tools/kestrum-datagen/OutputFolder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
// The uncompressed size of an archive's blocks: each is compressed on its own.
constexpr uint32_t kArchiveChunkSize = 128 * 1024;
}

// Only appends to the file's list, so an object that already has a place must be changed through
// Move; placing it again would leave it in two lists.
void DataFolderWriter::Place(Object& object, const char* fileName, int64_t localIdentifier)
{
    m_Names.Place(object.GetInstanceID(), fileName, localIdentifier);
    m_Files[fileName].push_back(PlacedObject{&object, localIdentifier});
}

void DataFolderWriter::Move(Object& object, const std::string& fileName)
{
    const std::string* from = m_Names.FileOf(object.GetInstanceID());
    // An object that was never placed, or is already in the file, is left alone and keeps its
    // identifier.
    if (from == nullptr || *from == fileName)
        return;
    std::vector<PlacedObject>& source = m_Files[*from];
    source.erase(std::find_if(source.begin(), source.end(),
                              [&](const PlacedObject& placed) { return placed.object == &object; }));
    // The old identifier may be taken in the new file, so the object gets one above the highest
    // there: 1 in an empty file, 6 in a file holding 1 and 5.
    int64_t localIdentifier = 1;
    for (const PlacedObject& placed : m_Files[fileName])
        localIdentifier = std::max(localIdentifier, placed.localIdentifier + 1);
    Place(object, fileName.c_str(), localIdentifier);
}

std::vector<Object*> DataFolderWriter::PlacedObjectsOf(int32_t classID) const
{
    std::vector<Object*> objects;
    // Objects of derived classes count as well, not only those of exactly this class.
    for (const auto& [file, placed] : m_Files)
        for (const PlacedObject& entry : placed)
            if (ClassRegistry::IsDerivedFrom(entry.object->GetDynamicClassID(), classID))
                objects.push_back(entry.object);
    return objects;
}

bool DataFolderWriter::Fail(const std::string& what)
{
    m_Error = what;
    return false;
}

bool DataFolderWriter::WriteFile(const char* fileName, const char* diskName)
{
    std::vector<uint8_t> bytes;
    return SerializeFile(fileName, bytes) && WriteBytes(diskName != nullptr ? diskName : fileName, bytes);
}

std::vector<Object*> DataFolderWriter::ObjectsIn(const std::string& fileName) const
{
    std::vector<Object*> objects;
    if (const auto found = m_Files.find(fileName); found != m_Files.end())
        for (const PlacedObject& placed : found->second)
            objects.push_back(placed.object);
    return objects;
}

std::string DataFolderWriter::StoredPathOf(const std::string& fileName) const
{
    // A file inside a bundle is referred to by the path recorded for it, any other file by its own
    // name.
    const auto sealed = m_Sealed.find(fileName);
    return sealed != m_Sealed.end() ? sealed->second : fileName;
}

bool DataFolderWriter::WriteArchive(const std::vector<std::string>& fileNames, const std::string& diskPath)
{
    struct Node
    {
        std::string name;
        uint32_t flags;
        std::vector<uint8_t> bytes;
    };
    std::vector<Node> nodes;
    for (const std::string& fileName : fileNames)
    {
        Node& node = nodes.emplace_back(Node{fileName, kArchiveNodeSerializedFile, {}});
        // Filled before the resource node is added, because adding to the vector may move its
        // elements and leave this reference dangling.
        if (!SerializeFile(fileName.c_str(), node.bytes))
            return false;
        const std::string resource = fileName + kResourceSuffix;
        if (const auto data = m_Resources.find(resource); data != m_Resources.end())
            nodes.push_back(Node{resource, 0, data->second});
    }
    const std::string path = AppendPathName(m_Folder, diskPath);
    const std::string folder = GetParentFolder(path);
    // Makes one folder level only, and a folder that already exists is fine.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
        return Fail("cannot make " + folder + ": " + std::strerror(errno));
    ArchiveStorageWriter archive;
    bool written = archive.Create(path.c_str()) && archive.BeginBlock(false, kCompressionLz4, 0, kArchiveChunkSize);
    // The start of a node's data in the uncompressed stream, the sum of the sizes before it: nodes
    // of 100, 50 and 30 bytes start at 0, 100 and 150. Nodes must be added in the order their data
    // is.
    uint64_t offset = 0;
    for (const Node& node : nodes)
    {
        written = written && archive.AddData(node.bytes.data(), node.bytes.size()) &&
                  archive.AddNode(node.name.c_str(), node.flags, offset, node.bytes.size());
        offset += node.bytes.size();
    }
    uint32_t crc = 0;
    written = written && archive.Finalize(crc);
    return written || Fail("cannot write the archive " + path);
}

bool DataFolderWriter::SerializeFile(const char* fileName, std::vector<uint8_t>& bytes)
{
    // Starts an empty list of externals, which the references met below fill; nothing else may
    // begin a file until they are read back.
    m_Names.BeginFile(fileName);
    SerializedFileWriter writer;
    // The player reads its own data with the classes that wrote it, so the plain streamed read fits
    // and stored layouts would only send every object through the converting read. A bundle keeps
    // its layouts: a player built later may load it.
    writer.SetTypeTreesEnabled(IsSealed(fileName));
    // Script behaviours lay out their fields by script, so each script has a type of its own.
    std::map<std::pair<int32_t, int32_t>, int32_t> typeKeys;
    int32_t scriptTypes = 0;
    for (const PlacedObject& placed : m_Files[fileName])
    {
        Object& object = *placed.object;
        const int32_t classID = object.GetDynamicClassID();
        const auto* behaviour = dynamic_cast<const CorvaneBehaviour*>(&object);
        // Two behaviours of script A, one of script B and a transform give three types, with
        // script type indexes 0 and 1 for the two scripts. Objects that are not behaviours use 0
        // as their script.
        const std::pair<int32_t, int32_t> typeOf(classID, behaviour != nullptr ? behaviour->GetScriptInstanceID() : 0);
        auto key = typeKeys.find(typeOf);
        if (key == typeKeys.end())
        {
            SerializedFileType type = SerializedFileType::Of(object);
            // The loader gives a behaviour its script before reading it, so that a reference from an
            // earlier object of the file finds the behaviour's instance.
            if (behaviour != nullptr && typeOf.second != 0)
            {
                // Looking the script up also enters its file among the externals if it lies in
                // another one, so the file index stored here matches the list written at the end.
                const LocalSerializedObjectIdentifier script =
                    m_Names.InstanceIDToLocalSerializedObjectIdentifier(typeOf.second);
                type.scriptTypeIndex = static_cast<int16_t>(scriptTypes++);
                writer.AddScriptType(script.fileIndex, script.localIdentifier);
            }
            key = typeKeys.emplace(typeOf, writer.AddType(type)).first;
        }
        SerializedFileObject stored;
        stored.pathID = placed.localIdentifier;
        stored.typeID = key->second;
        stored.classID = static_cast<uint16_t>(classID);
        stored.data = StreamedDataOf(object, kReferencesAsFileAndPathID);
        writer.AddObject(stored);
    }
    // Comes after the objects, since streaming their data is what discovers the referenced files.
    // The order gives the numbers already stored in that data, so none may be skipped or moved.
    for (const std::string& external : m_Names.GetExternals())
    {
        if (IsSealed(external) && !IsSealed(fileName))
            return Fail(std::string(fileName) + " refers to objects of " + external +
                        ", which exist only while that bundle is loaded: keep them out of the bundle");
        SerializedFileExternal reference;
        reference.pathName = StoredPathOf(external);
        writer.AddExternal(reference);
    }
    bytes = writer.Write();
    return true;
}

uint64_t DataFolderWriter::AppendResource(const char* fileName, const std::string& bytes)
{
    std::vector<uint8_t>& resource = m_Resources[fileName + std::string(kResourceSuffix)];
    // Rounds the size up to a multiple of 16 and fills the gap with zeros, so every piece starts
    // aligned: after 20 bytes the next one starts at 32, and after 32 it starts at 32.
    resource.resize((resource.size() + 15) & ~size_t(15), 0);
    const uint64_t offset = resource.size();
    resource.insert(resource.end(), bytes.begin(), bytes.end());
    return offset;
}

bool DataFolderWriter::WriteResourceFiles()
{
    for (const auto& [name, bytes] : m_Resources)
    {
        // With the suffix cut off, the name is that of the serialized file the data belongs to.
        // Data of a bundle's file is skipped because WriteArchive packs it.
        if (IsSealed(name.substr(0, name.size() - std::strlen(kResourceSuffix))))
            continue;
        if (!WriteBytes(name.c_str(), bytes))
            return false;
    }
    return true;
}

bool DataFolderWriter::WriteDataFile(const std::string& relativePath, const std::vector<uint8_t>& bytes)
{
    std::string error;
    if (!CreateFolderWithParents(GetParentFolder(AppendPathName(m_Folder, relativePath)), error))
        return Fail(error);
    return WriteBytes(relativePath.c_str(), bytes);
}

bool DataFolderWriter::WriteBytes(const char* fileName, const std::vector<uint8_t>& bytes)
{
    const std::string path = AppendPathName(m_Folder, fileName);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return Fail("cannot create " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a short write, so the handle is not leaked. Closing flushes what is still
    // buffered, so its failure counts as a failed write too.
    const bool closed = std::fclose(file) == 0;
    return (written && closed) || Fail("cannot write " + path + ": " + std::strerror(errno));
}
