#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/GUID.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Serialization/Files/ResourceImage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

class FileCacherRead;
class Object;
class StreamedReader;
class TypeTree;

// Results of opening a serialized file; the values are the load results the opener stores.
enum class SerializedFileLoadResult : int32_t
{
    kAccepted = 0,
    kTooNew = 1,
    kRejected = -1,
    // The header's version and byte order are not those of a serialized file of any version.
    kNotSerializedFile = -2,
};

constexpr uint32_t kSerializedFileHeaderSize = 20;
// The newest format this reader knows.
constexpr uint32_t kNewestSerializedFileVersion = 17;
// The only build target whose files this player reads.
constexpr int32_t kSerializedFileTargetPlatform = 9;
// How the persistent manager reads serialized files: two cached blocks of this size.
constexpr uint32_t kSerializedFileCacheBlockSize = 7168;
constexpr uint32_t kSerializedFileCacheBlockCount = 2;
// Class ID of script behaviours, whose objects name their script.
constexpr int32_t kScriptBehaviourClassID = 114;
// The built-in resource file whose script behaviours become class 218 (see the class fix-ups).
constexpr const char kDefaultResourcesPath[] = "library/kestrum default resources";

// One stored type: the hashes written with it, its stored layout (may be absent) and whether that
// layout was found equal to the class's current layout.
struct SerializedType
{
    enum ComparisonState : int32_t
    {
        kNotCompared = -1,
        kEqualsCurrent = 0,
        kDiffersFromCurrent = 1,
    };

    SerializedType();
    ~SerializedType();
    SerializedType(SerializedType&& other) noexcept;
    SerializedType& operator=(SerializedType&& other) noexcept;
    SerializedType(const SerializedType&) = delete;
    SerializedType& operator=(const SerializedType&) = delete;

    uint32_t scriptID[4];
    uint32_t oldTypeHash[4];
    // Owned (memory label TypeTree); null when the file stores no layout for the type.
    TypeTree* typeTree;
    int32_t comparisonState;
    // Format 17 keeps these per type (its objects take them from their type); 0 / -1 / 0 before.
    int32_t classID;
    int16_t scriptTypeIndex;
    uint8_t isStripped;
};

// One listed object. objectStart is absolute within the serialized file (dataOffset included).
struct ObjectInfo
{
    int64_t pathID;
    uint32_t objectStart;
    uint32_t byteSize;
    int32_t typeID;
    uint16_t classID;
    int16_t scriptTypeIndex;
    uint8_t isStripped;
};

// A file that references of this file point into; reference number n names entry n - 1.
struct FileIdentifier
{
    CoreString pathName;
    int32_t type = 0;
    KestrumGUID guid;
};

// One opened serialized file: its parsed metadata, a block-cached reader over the physical file
// and its companion resource images. Objects are read out of it one by one into engine objects
// that the caller produced. Shared between threads by reference count; the persistent manager's
// lock serialises everything else.
class SerializedFile : public ThreadSharedObject
{
public:
    typedef std::map<int32_t, SerializedType, std::less<int32_t>,
                     stl_allocator<std::pair<const int32_t, SerializedType>, MemoryLabel::Serialization>>
        TypeMap;
    // A deque: appended references never move the existing ones.
    typedef std::deque<FileIdentifier, stl_allocator<FileIdentifier, MemoryLabel::Serialization>> ExternalList;

    // Empty; objects produced from it get memory label BaseObject. Create with
    // KS_NEW(SerializedFile, MemoryLabel::Serialization) and give it back with Release.
    SerializedFile();

    // Opens the file at path through a block cache (blocks of cacheBlockSize bytes; the cache keeps
    // two of them), takes over the resource images (the group is emptied), stores the options with
    // kReadingSerializedFile added and reads the header and metadata. The serialized file lies at
    // startOffset in the physical file, which is readable up to readableEnd (-1: its length).
    // A file that is not accepted is released by its opener.
    SerializedFileLoadResult InitializeRead(const char* path, ResourceImageGroup& resourceImages,
                                            uint32_t cacheBlockSize, uint32_t cacheBlockCount, uint32_t options,
                                            uint64_t startOffset = 0, int64_t readableEnd = -1);

    // Drops a reference; the last one destroys the file (cacher, images, metadata) and frees it.
    void Release();

    bool IsAvailable(int64_t localIdentifier) const;
    // The listed object's class ID; -1 when it is not listed.
    int32_t GetClassID(int64_t localIdentifier) const;
    // The stored layout of the object's type, null when there is none.
    const TypeTree* GetStoredTypeTreeOfObject(int64_t localIdentifier) const;
    // Appends the identifier of every listed object whose class can be created.
    void GetAllLocalIdentifiers(dynamic_array<int64_t>& identifiers) const;
    // The largest listed identifier, 0 without objects.
    int64_t GetHighestLocalIdentifier() const;
    // False when not listed; else the class ID, the script entry (file index -1, identifier 0 for
    // none) and the memory label of objects produced from the file.
    bool GetProduceData(int64_t localIdentifier, int32_t& classID, LocalSerializedObjectIdentifier& script,
                        MemoryLabel& memoryLabel) const;

    // Reads the listed object's data into the object, choosing the plain, byte-swapping or
    // converting read. Read mode 1 resolves direct references through the persistent manager's
    // locked load. storedTypeTree and didConvert may be null. An unlisted identifier reads nothing.
    void ReadObject(int64_t localIdentifier, int32_t mode, bool isPersistent, const TypeTree** storedTypeTree,
                    bool* didConvert, Object& object);

    // Appends a reference; its number is the new count.
    void AddExternalReference(const FileIdentifier& file);

    uint32_t GetFormatVersion() const { return m_FormatVersion; }
    uint32_t GetOptions() const { return m_Options; }
    bool IsSwapEndian() const { return m_SwapEndian != 0; }
    bool HasTypeTrees() const { return m_HasTypeTrees != 0; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsLoadedAsExternalStream() const { return m_LoadedAsExternalStream != 0; }
    void SetLoadedAsExternalStream(bool external) { m_LoadedAsExternalStream = external ? 1 : 0; }
    MemoryLabel GetObjectMemoryLabel() const { return m_ObjectMemoryLabel; }
    const TypeMap& GetTypes() const { return m_Types; }
    const dynamic_array<ObjectInfo>& GetObjects() const { return m_Objects; }
    const dynamic_array<LocalSerializedObjectIdentifier>& GetScriptTypes() const { return m_ScriptTypes; }
    const ExternalList& GetExternals() const { return m_Externals; }
    const ResourceImageGroup& GetResourceImages() const { return m_ResourceImages; }
    // The cache over the physical file; null before InitializeRead.
    FileCacherRead* GetCacher() const { return m_Cacher; }
    // The path as the cache names it; "" before InitializeRead.
    CoreString GetPathName() const;

private:
    friend class SerializedFileMetadataReader;

    ~SerializedFile() override;
    const ObjectInfo* FindObject(int64_t localIdentifier) const;
    // The type record under the key, inserted empty when missing.
    SerializedType& GetTypeRecord(int32_t key);
    // Unlocks the block the plain reader keeps, before another cursor reads the file.
    void ReleaseReaderBlock();

    TypeMap m_Types;
    uint64_t m_StartOffset;
    uint64_t m_ReadableEnd;
    dynamic_array<ObjectInfo> m_Objects;
    uint8_t m_SwapEndian;
    uint8_t m_LoadedAsExternalStream;
    uint8_t m_HasTypeTrees;
    uint32_t m_Options;
    uint32_t m_FormatVersion;
    int32_t m_TargetPlatform;
    MemoryLabel m_ObjectMemoryLabel;
    dynamic_array<LocalSerializedObjectIdentifier> m_ScriptTypes;
    ExternalList m_Externals;
    FileCacherRead* m_Cacher;
    ResourceImageGroup m_ResourceImages;
    // The table entry after the object read last.
    size_t m_NextReadIndex;
    // The type record looked up last (records never move in the map) and its key: objects of a
    // type mostly follow each other.
    SerializedType* m_LastType;
    int32_t m_LastTypeKey;
    // The reader of plain streamed reads, made on the first one. Its cursor keeps its block
    // locked from one object to the next: objects read in file order mostly share a block.
    StreamedReader* m_Reader;
};

// The size messages for an object whose read length differs from its stored length; script
// behaviours (class 114) get the script variant of the message.
void ReportMismatchedSerialization(int32_t classID, uint32_t expectedBytes, uint64_t readBytes, Object& object);

// The class name of a script behaviour's script when its script asset can be had (read when it is
// not loaded yet, on the thread that reads the behaviour); "" when not. Installed by the script
// bridge, which owns script behaviours; without it no behaviour names its script.
typedef CoreString (*BehaviourScriptClassNameQuery)(Object& behaviour);
void SetBehaviourScriptClassNameQuery(BehaviourScriptClassNameQuery query);

// Reads one NUL-terminated text from [cursor, end) into text and moves the cursor past the NUL;
// a text without NUL takes the rest of the range and leaves the cursor at the end. True.
bool ReadCStringFromBuffer(CoreString& text, const char*& cursor, const char* end);
