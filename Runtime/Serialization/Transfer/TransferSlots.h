#pragma once

// The six transfer slots of an engine class (declared with DECLARE_OBJECT_TRANSFER), each running
// the class's one Transfer template with its kind. The type-tree and converting slots wrap the
// class transfer in a root field "Base" whose type name is the class name. The file that defines
// the template says IMPLEMENT_OBJECT_TRANSFER(ClassName) after the definition, which also
// instantiates the template for every kind. A class's template calls its base class's template as
// Base::template Transfer<...>(transfer) (the base's slot would open a second "Base").

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

// "Base" of the object's class, data pointer the object, meta flags 0.
template<class T>
void TransferObjectTypeTree(T& object, TypeTreeBuilder& transfer)
{
    transfer.BeginTransfer(GetCommonString(kCommonBase), ClassRegistry::ClassIDToName(object.GetDynamicClassID()),
                           &object, kNoTransferMetaFlags);
    object.template Transfer<TypeTreeBuilder>(transfer);
    transfer.EndTransfer();
}

// "Base" looked up with any stored type accepted; the class transfer (or the conversion the
// lookup returned) runs inside it.
template<class T>
void TransferObjectConverting(T& object, TypeTreeConvertingReader& transfer)
{
    ConversionFunction* converter = nullptr;
    const TypeTreeConvertingReader::LookupResult result = transfer.BeginTransfer(
        GetCommonString(kCommonBase), ClassRegistry::ClassIDToName(object.GetDynamicClassID()), &converter, true);
    if (result == TypeTreeConvertingReader::kNotFound)
        return;
    if (result > 0)
        object.template Transfer<TypeTreeConvertingReader>(transfer);
    else if (converter != nullptr)
        converter(&object, transfer);
    transfer.EndTransfer();
}

#define IMPLEMENT_OBJECT_TRANSFER(ClassName)                                                                           \
    template void ClassName::Transfer<StreamedWriter>(StreamedWriter&);                                                \
    template void ClassName::Transfer<StreamedReader>(StreamedReader&);                                                \
    template void ClassName::Transfer<PPtrRemapper>(PPtrRemapper&);                                                    \
    template void ClassName::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);                                              \
    template void ClassName::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);                                  \
    template void ClassName::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);                            \
    void ClassName::Transfer(StreamedWriter& transfer)                                                                 \
    {                                                                                                                  \
        this->template Transfer<StreamedWriter>(transfer);                                                             \
    }                                                                                                                  \
    void ClassName::Transfer(StreamedReader& transfer)                                                                 \
    {                                                                                                                  \
        this->template Transfer<StreamedReader>(transfer);                                                             \
    }                                                                                                                  \
    void ClassName::Transfer(PPtrRemapper& transfer)                                                                   \
    {                                                                                                                  \
        this->template Transfer<PPtrRemapper>(transfer);                                                               \
    }                                                                                                                  \
    void ClassName::Transfer(TypeTreeBuilder& transfer)                                                                \
    {                                                                                                                  \
        TransferObjectTypeTree(*this, transfer);                                                                       \
    }                                                                                                                  \
    void ClassName::Transfer(SwappedStreamedReader& transfer)                                                          \
    {                                                                                                                  \
        this->template Transfer<SwappedStreamedReader>(transfer);                                                      \
    }                                                                                                                  \
    void ClassName::Transfer(TypeTreeConvertingReader& transfer)                                                       \
    {                                                                                                                  \
        TransferObjectConverting(*this, transfer);                                                                     \
    }
