#pragma once

#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

// Describes a layout: every visited field adds a node to a TypeTree, in visiting order.
class TypeTreeBuilder final : public TransferBase, public TransferKind<kKindTypeTreeBuilder>
{
public:
    // The tree is reset to a single root: every pass describes one layout from scratch.
    explicit TypeTreeBuilder(TypeTree& tree, uint32_t options = kNoTransferOptions);

    // The object whose fields get byte offsets (fields whose data lies inside it).
    void SetObjectDataRange(const void* start, size_t length);
    // A second range for script data; offsets inside it are recorded with bit 31 set.
    void SetScriptDataRange(const void* start, size_t length);

    // Opens a child of the current node (the root when none is open).
    void BeginTransfer(const char* name, const char* typeName, const void* data, uint32_t metaFlags);
    // Closes the current node; its parent becomes current and adds up the byte size.
    void EndTransfer();
    // Opens an array node and adds and closes its "size" child; the caller then describes one
    // element as "data".
    void BeginArrayTransfer(const char* name, const char* typeName, const void* sizeAddress, uint32_t metaFlags);
    void EndArrayTransfer();
    void SetVersion(int32_t version);
    // ORs flags into the current node: a value marking its own node. Children added afterwards
    // inherit them like any parent's flags.
    void AddMetaFlag(uint32_t metaFlags);
    // Marks the last closed child as aligned after and the current node as holding aligned data.
    void Align();
    // The byte size of the node just opened (basic values set their width).
    void SetCurrentByteSize(int32_t byteSize);

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = kNoTransferMetaFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName,
                                uint32_t metaFlags = kNoTransferMetaFlags)
    {
        BeginTransfer(name, typeName, &data, metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template<class T>
    void TransferBasicData(T&)
    {
        SetCurrentByteSize(static_cast<int32_t>(sizeof(T)));
    }

    template<class Container>
    void TransferSTLStyleArray(Container&, uint32_t metaFlags = kNoTransferMetaFlags)
    {
        typedef typename SerializeTraits<Container>::element_type Element;
        BeginArrayTransfer(GetCommonString(kCommonArray), GetCommonString(kCommonArray), nullptr, metaFlags);
        Element element{};
        Transfer(element, GetCommonString(kCommonData));
        EndArrayTransfer();
    }

    // "m_FileID" ("int") and "m_PathID" ("SInt64"), both kMetaHideInEditor.
    void TransferReference(int32_t& instanceID);

    void TransferTypelessData(uint32_t& count, const char* name, uint32_t metaFlags = kNoTransferMetaFlags);
    void TransferTypelessDataBytes(uint32_t, void*) {}

    bool HasOpenNode() const { return m_HasCurrent; }
    TypeTree& GetTypeTree() { return m_Tree; }

private:
    TypeTree& m_Tree;
    size_t m_Current;
    bool m_HasCurrent;
    const char* m_ObjectStart;
    size_t m_ObjectLength;
    const char* m_ScriptStart;
    size_t m_ScriptLength;
    int32_t m_NextIndex;
};
