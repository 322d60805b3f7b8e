// Serialized files from any bytes. The header and metadata are read; then every listed object whose
// class can be made is read by each kind of reader: the one the file calls for, the plain and the
// byte-swapping streamed readers, and the converting reader over the object's stored layout. The
// same bytes are also opened as a file embedded in a larger one at an offset that is not a
// multiple of 4, as inside an archive: both must give the same objects.

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/FileCacherRead.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::OpenedFile;
using kestrum::fuzz::ProducibleClasses;
using kestrum::fuzz::ScopedObject;
using kestrum::fuzz::SetMemoryFile;

namespace
{
void Check(bool condition)
{
    if (!condition)
        abort();
}

// The object as its class writes it, to compare two reads.
Bytes StateOf(Object& object)
{
    dynamic_array<uint8_t> bytes(MemoryLabel::DynamicArray);
    WriteObjectToVector(object, bytes, 0);
    return Bytes(bytes.begin(), bytes.end());
}

bool CanProduce(int32_t classID)
{
    const std::vector<int32_t>& classes = ProducibleClasses();
    return std::binary_search(classes.begin(), classes.end(), classID);
}

template<class Reader>
void ReadStreamed(SerializedFile& file, const ObjectInfo& info)
{
    ScopedObject object(info.classID);
    Reader reader(kReferencesAsFileAndPathID, MemoryLabel::BaseObject);
    reader.GetCachedReader().Init(file.GetCacher(), info.objectStart, info.byteSize);
    object.Get()->Transfer(reader);
    reader.GetCachedReader().End();
}

void ReadConverting(SerializedFile& file, const ObjectInfo& info, const TypeTree& stored)
{
    ScopedObject object(info.classID);
    object.Get()->Reset();
    TypeTreeConvertingReader reader;
    reader.Begin(stored, info.objectStart, info.byteSize, kReferencesAsFileAndPathID, MemoryLabel::BaseObject)
        .Init(file.GetCacher(), info.objectStart, info.byteSize);
    object.Get()->Transfer(reader);
    reader.GetCachedReader().End();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes bytes(data, data + size);
    const uint64_t offset = 1 + size % 3;
    Bytes embedded(offset, 0);
    embedded.insert(embedded.end(), bytes.begin(), bytes.end());
    SetMemoryFile("fuzz:/plain.assets", bytes);
    SetMemoryFile("fuzz:/embedded.assets", embedded);

    OpenedFile plain("fuzz:/plain.assets", 0);
    OpenedFile inside("fuzz:/embedded.assets", offset);
    Check(plain.Accepted() == inside.Accepted());
    if (!plain.Accepted())
        return 0;

    SerializedFile& file = plain.Get();
    for (const ObjectInfo& info : file.GetObjects())
    {
        if (!CanProduce(info.classID))
            continue;
        ScopedObject first(info.classID);
        ScopedObject second(info.classID);
        file.ReadObject(info.pathID, 0, true, nullptr, nullptr, *first.Get());
        inside.Get().ReadObject(info.pathID, 0, true, nullptr, nullptr, *second.Get());
        Check(StateOf(*first.Get()) == StateOf(*second.Get()));

        ReadStreamed<StreamedReader>(file, info);
        ReadStreamed<SwappedStreamedReader>(file, info);
        if (const TypeTree* stored = file.GetStoredTypeTreeOfObject(info.pathID))
            ReadConverting(file, info, *stored);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    using namespace kestrum::test;
    // An object of every class that can be made, in every format the writer knows, in both byte
    // orders, with and without stored layouts.
    for (const uint32_t version : {2u, 3u, 5u, 8u, 9u, 10u, 11u, 13u, 14u, 15u, 16u, 17u})
    {
        for (const bool bigEndian : {false, true})
        {
            for (const bool typeTrees : {true, false})
            {
                SerializedFileWriter writer(version);
                writer.SetBigEndian(bigEndian).SetTypeTreesEnabled(typeTrees);
                int64_t pathID = 1;
                for (const int32_t classID : ProducibleClasses())
                {
                    ScopedObject object(classID);
                    if (auto* asset = dynamic_cast<TextAsset*>(object.Get()))
                    {
                        asset->SetName("Quest Table");
                        asset->SetScriptText(CoreString("id,reward\n1,gold\n"));
                    }
                    const int32_t type = writer.AddType(SerializedFileType::Of(*object.Get()));
                    writer.AddObject(SerializedFileObject::Of(*object.Get(), pathID++, type));
                }
                writer.AddScriptType(1, 12);
                SerializedFileExternal external;
                external.pathName = "library/kestrum default resources";
                writer.AddExternal(external);
                seeds.Add("format" + std::to_string(version) + (bigEndian ? "-big" : "-little") +
                              (typeTrees ? "-layouts" : ""),
                          writer.Write());
            }
        }
    }
}
