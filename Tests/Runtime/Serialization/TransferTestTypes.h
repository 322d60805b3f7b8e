#pragma once

// Value types shaped like the engine's serialized classes, for the transfer tests.

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
struct GameObjectTag
{
    static const char* GetClassStringStatic() { return "GameObject"; }
};

struct FlareTag
{
    static const char* GetClassStringStatic() { return "Flare"; }
};

// The layout of a behaviour: the component's link to its game object (left out while copying
// serialized state), then the enabled byte and alignment.
struct BehaviourLayout
{
    PPtr<GameObjectTag> m_GameObject;
    uint8_t m_Enabled = 1;

    static const char* GetTypeString() { return "Behaviour"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (!transfer.IsCopyingSerializedState())
            transfer.Transfer(m_GameObject, "m_GameObject", kMetaOwnerLink | kMetaStrongReference | kMetaHideInEditor);
        transfer.Transfer(m_Enabled, "m_Enabled", kMetaTreatIntegerAsBoolean | kMetaHideInEditor);
        transfer.Align();
    }
};

// A struct whose member is a string: variable size.
struct NamedEntry
{
    CoreString name;
    int32_t value = 0;

    static const char* GetTypeString() { return "NamedEntry"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(value, "value");
    }
};

// A byte followed by alignment.
struct ByteThenAlign
{
    uint8_t flag = 7;
    static const char* GetTypeString() { return "ByteThenAlign"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "flag");
        transfer.Align();
    }
};

// A length-prefixed byte block ("image data") and a number after it.
struct TypelessBlock
{
    std::vector<uint8_t> bytes;
    int32_t after = 0;
    static const char* GetTypeString() { return "TypelessBlock"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        uint32_t size = static_cast<uint32_t>(bytes.size());
        transfer.TransferTypelessData(size, "image data");
        if constexpr (TransferFunction::kIsReading)
            bytes.resize(size);
        transfer.TransferTypelessDataBytes(size, bytes.data());
        transfer.Transfer(after, "after");
    }
};

// Asks only for "number", whatever else is stored.
struct NumberOnly
{
    int32_t number = -1;
    static const char* GetTypeString() { return "NumberOnly"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(number, "number");
    }
};
}
