#pragma once

// The writer of serialized files: the tests' fixtures and the data builder's data folders are laid
// out here, byte for byte in the stored format:
//
//   header (20 bytes, big-endian): metadataSize, fileSize, version, dataOffset, endianness, 3 zero bytes
//   format 9 and later: header, metadata block, zero padding to the data offset, object data
//   format 8 and earlier: header, object data, then the metadata block at the end of the file,
//                         whose first byte is the endianness byte
//
// The metadata block holds, by format: the engine version text (7+), the target platform (8+), the
// types (with their layouts when the file has type trees; blob form in format 10 and 12+, recursive
// form otherwise), 4 skipped bytes (7 to 13), the object table, the script types (11+), the
// external references and the user information text (5+). Local identifiers are i64 at the next
// 4-byte boundary of the metadata block from format 14 on, i32 before.
//
// A minimal file of one text asset:
//
//   SerializedFileWriter writer(17);
//   const int32_t type = writer.AddType(SerializedFileType::Of(asset));
//   writer.AddObject(SerializedFileObject::Of(asset, 1, type));
//   const SerializedFileBytes file = writer.Write();
//
// The writer shares none of the reader's layout code: its own tests pin it to the byte counts and
// offsets of the format, and the reader's tests read what it writes.

#include "Runtime/CoreServices/Hashing/GUID.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Object;

typedef std::vector<uint8_t> SerializedFileBytes;

// One stored type.
struct SerializedFileType
{
    // Before format 17 the type's key (and negative for script types in formats 13 to 16).
    int32_t classID = 0;
    // Format 17 only.
    uint8_t isStripped = 0;
    int16_t scriptTypeIndex = -1;
    // Written only for script types: class 114 in format 17, a negative class ID in 13 to 16.
    uint32_t scriptID[4] = {0, 0, 0, 0};
    // Format 13 and later.
    uint32_t oldTypeHash[4] = {0, 0, 0, 0};
    // The type's layout: written when the file has type trees, and used to byte-swap the data of
    // the type's objects in big-endian files. Without it the data is written as given.
    std::optional<TypeTree> layout;

    // The class ID and current layout of an engine object.
    static SerializedFileType Of(Object& object);
};

// One stored object.
struct SerializedFileObject
{
    int64_t pathID = 0;
    // Format 17: the position of the object's type in the type list. Before: the class ID
    // (negative for script objects), which is also the key of its type.
    int32_t typeID = 0;
    // Before format 17 only (format 17 objects take these from their type).
    uint16_t classID = 0;
    // Formats 11 to 16.
    int16_t scriptTypeIndex = -1;
    // Formats 15 and 16.
    uint8_t isStripped = 0;
    // The object's streamed data in little-endian order; in a big-endian file it is swapped through
    // its type's layout unless it is given already swapped.
    SerializedFileBytes data;
    bool dataInFileByteOrder = false;
    // What the object table says, when it should lie: -1 writes the real placement.
    int64_t storedByteStart = -1;
    int64_t storedByteSize = -1;

    // An engine object's streamed data (references stored as instance IDs) under the identifier;
    // typeID is the type's key (before format 17 the object's class ID is used for both).
    static SerializedFileObject Of(Object& object, int64_t pathID, int32_t typeID);
};

// One external reference.
struct SerializedFileExternal
{
    // Format 6 and later: the text written before the GUID (readers drop it).
    std::string tempEmpty;
    // Format 5 and later.
    KestrumGUID guid;
    int32_t type = 0;
    std::string pathName;
};

// Where things landed in a written file. Positions count from the start of the serialized file;
// metadata offsets from metadataStart, the first byte after the endianness byte in format 8 and
// earlier. metadataSize is the header's value (which includes that byte).
struct SerializedFileLayout
{
    uint32_t fileSize = 0;
    uint32_t metadataSize = 0;
    uint32_t metadataStart = 0;
    uint32_t dataOffset = 0;
    uint32_t typeCountOffset = 0;
    uint32_t objectCountOffset = 0;
    // 0 when the format has no script-type list.
    uint32_t scriptTypeCountOffset = 0;
    uint32_t externalCountOffset = 0;
    // Per object, in table order: where its data starts in the file, and the metadata offset of
    // its local identifier (after any alignment padding).
    std::vector<uint32_t> objectStarts;
    std::vector<uint32_t> pathIDOffsets;
};

class SerializedFileWriter
{
public:
    // Formats 2 to 17 (the recursive type-tree forms of 2 and 3 included).
    explicit SerializedFileWriter(uint32_t version = 17);

    uint32_t GetVersion() const { return m_Version; }

    // Metadata and object data in big-endian order (the header is big-endian either way).
    SerializedFileWriter& SetBigEndian(bool bigEndian);
    // Default: the engine's version text.
    SerializedFileWriter& SetEngineVersion(const std::string& text);
    // Default 9, the platform this player reads.
    SerializedFileWriter& SetTargetPlatform(int32_t platform);
    // Default on. Off: no layouts are written (before format 13 the type list is then empty).
    SerializedFileWriter& SetTypeTreesEnabled(bool enabled);
    // Default on: names found in the common string table are written as references into it.
    // Off: every name goes into the tree's own string buffer.
    SerializedFileWriter& SetCommonStrings(bool enabled);
    // Default on: the object table is sorted by identifier. Off: objects stay in the order added.
    SerializedFileWriter& SetSortObjects(bool sorted);
    SerializedFileWriter& SetUserInformation(const std::string& text);
    // Format 9 and later: the data area starts at a multiple of this (default 16).
    SerializedFileWriter& SetDataAlignment(uint32_t alignment);

    // Returns the type's key: its position in format 17, its class ID before.
    int32_t AddType(const SerializedFileType& type);
    void AddObject(const SerializedFileObject& object);
    void AddScriptType(int32_t fileIndex, int64_t localIdentifier);
    void AddExternal(const SerializedFileExternal& external);

    SerializedFileBytes Write(SerializedFileLayout* layout = nullptr) const;

private:
    // The layout used to swap an object's data, or null.
    const TypeTree* LayoutOfObject(const SerializedFileObject& object) const;

    uint32_t m_Version;
    bool m_BigEndian;
    std::string m_EngineVersion;
    int32_t m_TargetPlatform;
    bool m_TypeTrees;
    bool m_CommonStrings;
    bool m_SortObjects;
    std::string m_UserInformation;
    uint32_t m_DataAlignment;
    std::vector<SerializedFileType> m_Types;
    std::vector<SerializedFileObject> m_Objects;
    std::vector<std::pair<int32_t, int64_t>> m_ScriptTypes;
    std::vector<SerializedFileExternal> m_Externals;
};

// The streamed data an engine object writes (references as instance IDs unless the options say
// otherwise).
SerializedFileBytes StreamedDataOf(Object& object, uint32_t options = 0);
// Stores a big-endian 32-bit value, for patching header fields of a written file.
void PatchBigEndian32(SerializedFileBytes& bytes, size_t offset, uint32_t value);
