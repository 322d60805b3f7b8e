// Meshes from any serialized file: plain and compressed geometry, in every layout of channels and
// streams, read as the player reads them. Whatever the bytes, a mesh that was read describes data
// it holds: every stream of its vertex layout lies inside its vertex block, every channel inside
// its stream's vertex, and the index buffer holds whole 16-bit indices. Reading the same bytes
// embedded in a larger file gives the same mesh.
//
// Input: a serialized file.

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Tests/Fuzz/FuzzEngine.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <algorithm>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::OpenedFile;
using kestrum::fuzz::Require;
using kestrum::fuzz::ScopedObject;
using kestrum::fuzz::SetMemoryFile;

namespace
{
void CheckLayout(const Mesh& mesh)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    const VertexData& vertices = shared.m_VertexData;
    const uint64_t vertexCount = vertices.GetVertexCount();
    for (int32_t stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = vertices.GetStream(stream);
        if (info.channelMask == 0)
            continue;
        Require(info.offset + static_cast<uint64_t>(info.stride) * vertexCount <= vertices.GetDataSize());
    }
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = vertices.GetChannel(channel);
        if (!vertices.HasChannel(channel))
            continue;
        Require(info.stream < kMaxVertexStreams);
        Require(info.offset + info.GetSize() <= vertices.GetStream(info.stream).stride);
    }
    Require(shared.m_IndexBuffer.size() % 2 == 0);
}

Bytes StateOf(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(MemoryLabel::DynamicArray);
    WriteObjectToVector(mesh, bytes, 0);
    return Bytes(bytes.begin(), bytes.end());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Bytes bytes(data, data + size);
    // The same bytes behind a three-byte prefix.
    Bytes embedded(3 + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), embedded.begin() + 3);
    SetMemoryFile("fuzz:/mesh.assets", bytes);
    SetMemoryFile("fuzz:/embedded-mesh.assets", embedded);
    OpenedFile plain("fuzz:/mesh.assets", 0);
    OpenedFile inside("fuzz:/embedded-mesh.assets", 3);
    Require(plain.Accepted() == inside.Accepted());
    if (!plain.Accepted())
        return 0;
    for (const ObjectInfo& info : plain.Get().GetObjects())
    {
        if (info.classID != Mesh::kClassID)
            continue;
        ScopedObject first(Mesh::kClassID);
        ScopedObject second(Mesh::kClassID);
        plain.Get().ReadObject(info.pathID, 0, true, nullptr, nullptr, *first.Get());
        inside.Get().ReadObject(info.pathID, 0, true, nullptr, nullptr, *second.Get());
        Mesh& mesh = static_cast<Mesh&>(*first.Get());
        CheckLayout(mesh);
        Require(StateOf(mesh) == StateOf(static_cast<Mesh&>(*second.Get())));
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    using namespace kestrum::test;
    // The sample mesh at every compression level, in both byte orders, with and without layouts.
    for (const uint8_t compression : {0, 1, 2, 3})
    {
        for (const bool bigEndian : {false, true})
        {
            for (const bool typeTrees : {true, false})
            {
                ScopedObject object(Mesh::kClassID);
                Mesh& mesh = static_cast<Mesh&>(*object.Get());
                FillSampleMesh(mesh);
                mesh.SetMeshCompression(compression);
                SerializedFileWriter writer(17);
                writer.SetBigEndian(bigEndian).SetTypeTreesEnabled(typeTrees);
                const int32_t type = writer.AddType(SerializedFileType::Of(mesh));
                writer.AddObject(SerializedFileObject::Of(mesh, 1, type));
                seeds.Add("mesh-compression" + std::to_string(compression) + (bigEndian ? "-big" : "-little") +
                              (typeTrees ? "-layouts" : ""),
                          writer.Write());
            }
        }
    }
}
