#pragma once

#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

#include <cstdint>

// Commands for fields of the engine's types that script code holds through a wrapper (curve,
// gradient, rect offset, GUI style): the wrapper's native object goes through the native type's
// own transfer. Writers copy the managed value out, readers copy the read value in, and the
// remapper does both around its visit. A null field gets a new wrapper; in an array a null element
// travels as the native default (readers and the remapper then give it a wrapper). The native
// type's file instantiates these with its conversions (KS_INSTANTIATE_WRAPPED_CONVERSIONS).
namespace wrapped_field_commands
{
typedef void (*AfterReadHook)(ScriptingObjectPtr wrapper);

// Every wrapped value takes at least 4 bytes in a stream.
constexpr size_t kMinimumWrappedSize = 4;

template<class Transfer>
constexpr bool kCopiesOut = !Transfer::kIsReading;
template<class Transfer>
constexpr bool kCopiesIn = !Transfer::kIsWriting;

// The remapper's references carry the field's meta flags.
template<class Transfer>
struct FieldMetaFlagScope
{
    FieldMetaFlagScope(Transfer& transfer, uint32_t metaFlags) : m_Transfer(transfer), m_Pushed(false)
    {
        if constexpr (Transfer::kIsRemapper)
        {
            m_Pushed = metaFlags != 0;
            if (m_Pushed)
                m_Transfer.PushMetaFlag(metaFlags);
        }
    }
    ~FieldMetaFlagScope()
    {
        if constexpr (Transfer::kIsRemapper)
        {
            if (m_Pushed)
                m_Transfer.PopMetaFlag();
        }
    }
    FieldMetaFlagScope(const FieldMetaFlagScope&) = delete;
    FieldMetaFlagScope& operator=(const FieldMetaFlagScope&) = delete;

private:
    Transfer& m_Transfer;
    bool m_Pushed;
};

// Copies the read value into the field's wrapper and tells the wrapper.
template<class Native, AfterReadHook kAfterRead>
void StoreWrappedField(const ScriptFieldCommand& record, const Native& native, ScriptingObjectPtr* reference)
{
    if (reference == nullptr)
        return;
    ConvertNativeToScriptObject(record.description.elementClass, native, reference);
    if constexpr (kAfterRead != nullptr)
    {
        if (*reference != nullptr)
            kAfterRead(*reference);
    }
}

template<class Native, AfterReadHook kAfterRead>
void StoreWrappedElements(const ScriptFieldCommand& record, const NativeElementVector<Native>& native,
                          ScriptArrayHolder& holder)
{
    ConvertNativeToWrappedArray(native, holder, record.description.elementClass);
    if constexpr (kAfterRead != nullptr)
    {
        for (size_t i = 0; i < native.elements.size(); ++i)
        {
            if (ScriptingObjectPtr wrapper = ScriptingArrayGetObject(holder.array, i))
                kAfterRead(wrapper);
        }
    }
}

template<class Transfer, class Native, AfterReadHook kAfterRead = nullptr>
void TransferWrappedField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = *static_cast<Transfer*>(state.transfer);
    Native native;
    ScriptingObjectPtr* reference =
        state.data.data != nullptr
            ? static_cast<ScriptingObjectPtr*>(ScriptFieldAddress(state.data, record.description.offset))
            : nullptr;
    if constexpr (Transfer::kIsTypeTreeBuilder)
    {
        // A type tree describes a default value under the field's name.
        transfer.Transfer(native, record.description.name, record.description.metaFlags);
    }
    else if constexpr (Transfer::kIsConvertingReader)
    {
        // Found under its name (any stored type): the value read, whatever could be read of it.
        transfer.Transfer(native, record.description.name);
        if (transfer.DidReadLastField())
            StoreWrappedField<Native, kAfterRead>(record, native, reference);
    }
    else
    {
        if (kCopiesOut<Transfer> && reference != nullptr)
            ConvertScriptObjectToNative(record.description.elementClass, reference, native);
        {
            FieldMetaFlagScope<Transfer> flags(transfer, record.description.metaFlags);
            SerializeTraits<Native>::Transfer(native, transfer);
        }
        if constexpr (kCopiesIn<Transfer>)
            StoreWrappedField<Native, kAfterRead>(record, native, reference);
    }
}

template<class Transfer, class Native, AfterReadHook kAfterRead = nullptr>
void TransferWrappedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Transfer& transfer = *static_cast<Transfer*>(state.transfer);
    NativeElementVector<Native> native;
    ScriptArrayHolder& holder = *state.arrayHolder;
    if constexpr (Transfer::kIsTypeTreeBuilder)
    {
        // "vector" > "Array" > "size" and one default element as "data".
        transfer.BeginTransfer(record.description.name, "vector", nullptr, record.description.metaFlags);
        transfer.TransferSTLStyleArray(native.elements);
        transfer.EndTransfer();
    }
    else if constexpr (Transfer::kIsConvertingReader)
    {
        if (transfer.BeginTransfer(record.description.name, "vector", nullptr, true) == Transfer::kNotFound)
            return;
        transfer.TransferSTLStyleArray(native.elements);
        transfer.EndTransfer();
        StoreWrappedElements<Native, kAfterRead>(record, native, holder);
    }
    else
    {
        if constexpr (kCopiesOut<Transfer>)
            ConvertWrappedArrayToNative(native, holder);
        if constexpr (Transfer::kIsWriting)
        {
            int32_t count = static_cast<int32_t>(native.elements.size());
            transfer.TransferBasicData(count);
        }
        else if constexpr (Transfer::kIsReading)
        {
            // The count as stored, bounded by what the rest of the object can hold.
            int32_t stored = 0;
            transfer.TransferBasicData(stored);
            native.elements.resize(transfer.CheckedCount(stored, kMinimumWrappedSize));
        }
        {
            FieldMetaFlagScope<Transfer> flags(transfer, record.description.metaFlags);
            for (Native& element : native.elements)
                SerializeTraits<Native>::Transfer(element, transfer);
        }
        if constexpr (kCopiesIn<Transfer>)
            StoreWrappedElements<Native, kAfterRead>(record, native, holder);
    }
}
}
