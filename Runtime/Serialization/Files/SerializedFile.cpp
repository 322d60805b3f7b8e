#include "Runtime/Serialization/Files/SerializedFile.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/FileCacherRead.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace
{
// Read mode of every object read: direct references resolve through the persistent manager's
// locked load.
constexpr int32_t kReadModeResolveWithLoad = 1;
constexpr int32_t kAllHideFlags = 0x3F;

// How far a read got: where the cursor ended, or where the first read it refused would have.
uint64_t BytesRead(const BlockCacheReader& cursor, uint64_t end, uint64_t position)
{
    const uint64_t reached = cursor.IsOutOfBounds() && cursor.GetRefusedEnd() > end ? cursor.GetRefusedEnd() : end;
    return reached - position;
}

// Reads through a streamed kind over [position, position + size) and reports a length that
// differs from the stored one. A read that ran out of the object's bytes was reported by the
// cursor as corruption; the size message follows it, naming the class that misread. The cursor
// keeps its block locked afterwards: the next object read in file order mostly lies in it too.
template<class Reader>
void ReadStreamedObject(Object& object, Reader& reader, CacheReaderBase& source, uint64_t position,
                        uint64_t alignmentOrigin, const ObjectInfo& info)
{
    BlockCacheReader& cursor = reader.GetCachedReader();
    cursor.Init(&source, position, info.byteSize, alignmentOrigin);
    object.Transfer(reader);
    const uint64_t read = BytesRead(cursor, cursor.EndKeepingBlock(), position);
    if (cursor.IsOutOfBounds() || read != info.byteSize)
        ReportMismatchedSerialization(info.classID, info.byteSize, read, object);
}
}

SerializedType::SerializedType()
    : scriptID{0, 0, 0, 0},
      oldTypeHash{0, 0, 0, 0},
      typeTree(nullptr),
      comparisonState(kNotCompared),
      classID(0),
      scriptTypeIndex(-1),
      isStripped(0)
{
}

SerializedType::~SerializedType()
{
    KS_DELETE(typeTree, MemoryLabel::TypeTree);
}

SerializedType::SerializedType(SerializedType&& other) noexcept : SerializedType()
{
    *this = std::move(other);
}

SerializedType& SerializedType::operator=(SerializedType&& other) noexcept
{
    if (this == &other)
        return *this;
    KS_DELETE(typeTree, MemoryLabel::TypeTree);
    memcpy(scriptID, other.scriptID, sizeof(scriptID));
    memcpy(oldTypeHash, other.oldTypeHash, sizeof(oldTypeHash));
    typeTree = other.typeTree;
    other.typeTree = nullptr;
    comparisonState = other.comparisonState;
    classID = other.classID;
    scriptTypeIndex = other.scriptTypeIndex;
    isStripped = other.isStripped;
    return *this;
}

SerializedFile::SerializedFile()
    : m_StartOffset(0),
      m_ReadableEnd(0),
      m_Objects(MemoryLabel::Serialization),
      m_SwapEndian(0),
      m_LoadedAsExternalStream(0),
      m_HasTypeTrees(0),
      m_Options(0),
      m_FormatVersion(0),
      m_TargetPlatform(-2),
      m_ObjectMemoryLabel(MemoryLabel::BaseObject),
      m_ScriptTypes(MemoryLabel::DynamicArray),
      m_Cacher(nullptr),
      m_NextReadIndex(0),
      m_LastType(nullptr),
      m_LastTypeKey(0),
      m_Reader(nullptr)
{
}

SerializedFile::~SerializedFile()
{
    // The reader's cursor unlocks its block in the cache, which must still be there.
    KS_DELETE(m_Reader, MemoryLabel::Serialization);
    KS_DELETE(m_Cacher, MemoryLabel::File);
    ReleaseResourceImages(m_ResourceImages);
}

void SerializedFile::Release()
{
    ThreadSharedObject::Release(MemoryLabel::Serialization);
}

CoreString SerializedFile::GetPathName() const
{
    return m_Cacher != nullptr ? m_Cacher->GetPathName() : CoreString();
}

const ObjectInfo* SerializedFile::FindObject(int64_t localIdentifier) const
{
    const ObjectInfo* first = m_Objects.begin();
    size_t length = m_Objects.size();
    if (length == 0)
        return nullptr;
    // Built files number their objects one after another: the object sits as far from the first
    // as its identifier is. Identifiers are unique, so a match there is the object.
    const uint64_t offset = static_cast<uint64_t>(localIdentifier) - static_cast<uint64_t>(first->pathID);
    if (offset < length && first[offset].pathID == localIdentifier)
        return first + offset;
    // Otherwise a binary search whose steps are selects rather than branches, which scattered
    // lookups would mispredict about half of the time.
    while (length > 1)
    {
        const size_t half = length / 2;
        first = first[half - 1].pathID < localIdentifier ? first + half : first;
        length -= half;
    }
    return length == 1 && first->pathID == localIdentifier ? first : nullptr;
}

SerializedType& SerializedFile::GetTypeRecord(int32_t key)
{
    if (m_LastType == nullptr || m_LastTypeKey != key)
    {
        m_LastType = &m_Types[key];
        m_LastTypeKey = key;
    }
    return *m_LastType;
}

bool SerializedFile::IsAvailable(int64_t localIdentifier) const
{
    return FindObject(localIdentifier) != nullptr;
}

int32_t SerializedFile::GetClassID(int64_t localIdentifier) const
{
    const ObjectInfo* info = FindObject(localIdentifier);
    return info != nullptr ? info->classID : -1;
}

const TypeTree* SerializedFile::GetStoredTypeTreeOfObject(int64_t localIdentifier) const
{
    const ObjectInfo* info = FindObject(localIdentifier);
    if (info == nullptr)
        return nullptr;
    const auto type = m_Types.find(info->typeID);
    return type != m_Types.end() ? type->second.typeTree : nullptr;
}

void SerializedFile::GetAllLocalIdentifiers(dynamic_array<int64_t>& identifiers) const
{
    for (const ObjectInfo& info : m_Objects)
    {
        const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(info.classID);
        if (record != nullptr && record->factory != nullptr && !record->isAbstract)
            identifiers.push_back(info.pathID);
    }
}

int64_t SerializedFile::GetHighestLocalIdentifier() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

bool SerializedFile::GetProduceData(int64_t localIdentifier, int32_t& classID, LocalSerializedObjectIdentifier& script,
                                    MemoryLabel& memoryLabel) const
{
    const ObjectInfo* info = FindObject(localIdentifier);
    if (info == nullptr)
        return false;
    classID = info->classID;
    // An index the script-type list does not hold names no script.
    if (info->scriptTypeIndex >= 0 && static_cast<size_t>(info->scriptTypeIndex) < m_ScriptTypes.size())
        script = m_ScriptTypes[info->scriptTypeIndex];
    else
        script = LocalSerializedObjectIdentifier{-1, 0};
    memoryLabel = m_ObjectMemoryLabel;
    return true;
}

void SerializedFile::AddExternalReference(const FileIdentifier& file)
{
    m_Externals.push_back(file);
}

void SerializedFile::ReadObject(int64_t localIdentifier, int32_t mode, bool isPersistent,
                                const TypeTree** storedTypeTree, bool* didConvert, Object& object)
{
    if (didConvert != nullptr)
        *didConvert = false;
    // Whole files are read in table order: the entry after the last one read is tried first.
    const size_t next = m_NextReadIndex;
    const ObjectInfo* info = next < m_Objects.size() && m_Objects[next].pathID == localIdentifier
                                 ? &m_Objects[next]
                                 : FindObject(localIdentifier);
    if (info == nullptr || m_Cacher == nullptr)
        return;
    m_NextReadIndex = static_cast<size_t>(info - m_Objects.begin()) + 1;
    SerializedType& type = GetTypeRecord(info->typeID);

    // Each type is compared with its class's current layout once; an equal layout reads plainly.
    if (m_HasTypeTrees != 0 && object.GetClassID() == info->typeID &&
        type.comparisonState == SerializedType::kNotCompared)
    {
        TypeTree current(MemoryLabel::TypeTree);
        GenerateTypeTree(object, current, m_Options | kComparisonTypeTree);
        const bool equal = type.typeTree != nullptr && TypeTreeEquals(*type.typeTree, current);
        type.comparisonState = equal ? SerializedType::kEqualsCurrent : SerializedType::kDiffersFromCurrent;
    }

    uint32_t flags = m_Options | kReferencesAsFileAndPathID;
    if (m_SwapEndian != 0)
        flags |= kSwapByteOrder;
    if (mode == kReadModeResolveWithLoad)
        flags |= kResolveReferencesWithLoad;
    object.SetIsPersistent(isPersistent);

    const uint64_t position = m_StartOffset + info->objectStart;
    const MemoryLabel label = object.GetMemoryLabel();
    if (type.typeTree != nullptr && type.comparisonState != SerializedType::kEqualsCurrent)
    {
        ReleaseReaderBlock();
        object.Reset();
        TypeTreeConvertingReader reader;
        reader.Begin(*type.typeTree, position, info->byteSize, flags, label, m_StartOffset)
            .Init(m_Cacher, position, info->byteSize, m_StartOffset);
        object.Transfer(reader);
        // The converting read stops behind the last field it asked for: fewer bytes are normal.
        BlockCacheReader& cursor = reader.GetCachedReader();
        const uint64_t read = BytesRead(cursor, cursor.End(), position);
        if (cursor.IsOutOfBounds() || read > info->byteSize)
            ReportMismatchedSerialization(info->classID, info->byteSize, read, object);
        if (didConvert != nullptr)
            *didConvert = true;
    }
    else if (m_SwapEndian != 0)
    {
        ReleaseReaderBlock();
        SwappedStreamedReader reader(flags, label);
        ReadStreamedObject(object, reader, *m_Cacher, position, m_StartOffset, *info);
    }
    else
    {
        if (m_Reader == nullptr)
        {
            m_Reader = KS_NEW(StreamedReader, MemoryLabel::Serialization)();
            m_Reader->GetCachedReader().SetResourceImages(m_ResourceImages.images[0], m_ResourceImages.images[1],
                                                          m_ResourceImages.images[2]);
        }
        m_Reader->Restart(flags, label);
        ReadStreamedObject(object, *m_Reader, *m_Cacher, position, m_StartOffset, *info);
    }

    if (storedTypeTree != nullptr)
        *storedTypeTree = type.typeTree;
    if ((m_Options & kBuiltinResourceData) != 0)
        object.Object::SetHideFlags(kAllHideFlags);
}

void SerializedFile::ReleaseReaderBlock()
{
    // Another cursor is about to read the file: only one keeps a block locked at a time.
    if (m_Reader != nullptr)
        m_Reader->GetCachedReader().ReleaseBlock();
}

namespace
{
std::atomic<BehaviourScriptClassNameQuery> s_BehaviourScriptClassNameQuery{nullptr};

// "probably Class?" when the behaviour's script can be named, else the text for an unknown script.
std::string DescribeBehaviourScript(Object& behaviour)
{
    const BehaviourScriptClassNameQuery query = s_BehaviourScriptClassNameQuery.load(std::memory_order_acquire);
    const CoreString className = query != nullptr ? query(behaviour) : CoreString();
    if (className.empty())
        return "script unknown or not yet loaded";
    return Format("probably %s?", className.c_str());
}
}

void SetBehaviourScriptClassNameQuery(BehaviourScriptClassNameQuery query)
{
    s_BehaviourScriptClassNameQuery.store(query, std::memory_order_release);
}

void ReportMismatchedSerialization(int32_t classID, uint32_t expectedBytes, uint64_t readBytes, Object& object)
{
    if (classID == kScriptBehaviourClassID)
    {
        ErrorStringF("A script behaviour (%s) has a different serialization layout when loading. (Read %d bytes "
                     "but expected %d bytes)\nDid you #ifdef KESTRUM_EDITOR a section of your serialized "
                     "properties in any of your scripts?",
                     DescribeBehaviourScript(object).c_str(), static_cast<int>(readBytes),
                     static_cast<int>(expectedBytes));
        return;
    }
    ErrorStringF("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                 ClassRegistry::ClassIDToName(classID), static_cast<int>(readBytes), static_cast<int>(expectedBytes));
}
