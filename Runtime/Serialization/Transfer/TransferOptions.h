#pragma once

#include <cstdint>

// Option bits carried by a transfer, fixed for its whole life. Bits not listed are never set or
// tested by the transfer kinds.
enum TransferOptions : uint32_t
{
    kNoTransferOptions = 0,
    // References are stored as (file index, path ID) pairs and converted to and from instance IDs
    // through the persistent manager; without it a reference is stored as its instance ID.
    kReferencesAsFileAndPathID = 0x1,
    // Type-tree passes: nodes flagged kMetaIgnoredIndex get index -1 and take no number.
    kSkipIndexOfIgnoredNodes = 0x20,
    // Set on every read from a serialized file; no effect in the transfer kinds.
    kReadingSerializedFile = 0x100,
    // The stored bytes are in the other byte order: every value is byte-reversed after reading.
    kSwapByteOrder = 0x200,
    // The tree built to compare with a stored tree; no effect in the transfer kinds.
    kComparisonTypeTree = 0x2000,
    // Copying serialized state between objects: a component leaves its m_GameObject link out.
    kCopyingSerializedState = 0x4000,
    // References held as direct pointers are resolved through the persistent manager's locked
    // lookup-or-load instead of the plain instance-ID lookup.
    kResolveReferencesWithLoad = 0x800000,
    // Objects of the built-in resource files.
    kBuiltinResourceData = 0x1000000,
    // The reference walk of the unreferenced-asset collector: data without needed references is left out.
    kCollectingReferences = 0x2000000,
    // The reader of object cloning; no effect in the transfer kinds.
    kCloningRead = 0x10000000,
};

// Meta flags a class passes with a field; a child node starts with its parent's flags ORed with
// its own, minus kMetaContainsAlignedData.
enum TransferMetaFlags : uint32_t
{
    kNoTransferMetaFlags = 0,
    kMetaHideInEditor = 0x1,
    kMetaNotEditable = 0x10,
    // A strong reference: the reference collector follows it.
    kMetaStrongReference = 0x40,
    // On a "UInt8" node: the value is a boolean.
    kMetaTreatIntegerAsBoolean = 0x100,
    kMetaDebugProperty = 0x800,
    // With kSkipIndexOfIgnoredNodes the node gets index -1.
    kMetaIgnoredIndex = 0x1000,
    // Align the stream to 4 bytes after this field.
    kMetaAlignAfter = 0x4000,
    // The node contains aligned data, so its byteSize is not its stored length.
    kMetaContainsAlignedData = 0x8000,
    // A component's link to its game object.
    kMetaOwnerLink = 0x10000,
    kMetaFlowStyle = 0x200000,
    kMetaBitMask = 0x400000,
    // The animation binding skips the node.
    kMetaDontAnimate = 0x800000,
};
