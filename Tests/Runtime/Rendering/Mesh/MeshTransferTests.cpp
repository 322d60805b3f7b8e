/*
 * Tests how a mesh goes through serialization: the field layout it declares, the bytes it writes,
 * and what readers rebuild from them. Most tests fill a sample mesh, take its stream as bytes,
 * read those bytes into a second mesh and compare streams, indices or channel floats. Small
 * structs with their own Transfer stand in for a stored mesh, either to pick out geometry fields
 * by name or to produce the layouts of earlier versions. Baked collision data is followed into a
 * recording physics module, which hands out numbers in place of real collision meshes.
 */
#include "Runtime/Rendering/Mesh/Mesh.h"

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Rendering/Mesh/CompressedMesh.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"
#include "Tests/Runtime/Physics/PhysicsModuleDouble.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class MeshTransferTest : public SerializedFileTestBase
{
};

// The geometry fields of a stored mesh, found by name.
struct StoredGeometry
{
    // Starts at a level the tests do not store, so a read that missed the field would fail the
    // comparison with 2.
    uint8_t compression = 0xFF;
    std::vector<uint8_t> indexBuffer;
    std::vector<BoneInfluence> skin;
    VertexData vertexData;
    CompressedMesh compressed;

    static const char* GetTypeString() { return "Mesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(compression, "m_MeshCompression");
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(vertexData, "m_VertexData");
        transfer.Transfer(compressed, "m_CompressedMesh");
    }
};

// Reads the fields above out of a full mesh stream through the converting reader, which matches
// them by name and passes over the rest. Just the layout of layoutOf matters, not its contents,
// and a mesh at another compression level serves as well because StoredLayout holds both layouts
// equal.
void ReadStoredGeometry(Mesh& layoutOf, const Bytes& bytes, StoredGeometry& stored)
{
    ReadConverting(stored, TreeOf(layoutOf), bytes, "Mesh");
}

// Passes for a compressed mesh that holds nothing at all: ten packed vectors and the texture
// coordinate word. The float vectors are checked for range and start too, since those are stored
// even when there are no items.
void ExpectEmpty(const CompressedMesh& compressed)
{
    for (const PackedFloatVector* packed : {&compressed.m_Vertices, &compressed.m_UV, &compressed.m_Normals,
                                            &compressed.m_Tangents, &compressed.m_FloatColors})
    {
        EXPECT_EQ(packed->m_NumItems, 0u);
        EXPECT_EQ(packed->m_Range, 0.0f);
        EXPECT_EQ(packed->m_Start, 0.0f);
        EXPECT_EQ(packed->m_BitSize, 0);
        EXPECT_TRUE(packed->m_Data.empty());
    }
    for (const PackedIntVector* packed : {&compressed.m_Weights, &compressed.m_NormalSigns, &compressed.m_TangentSigns,
                                          &compressed.m_BoneIndices, &compressed.m_Triangles})
    {
        EXPECT_EQ(packed->m_NumItems, 0u);
        EXPECT_EQ(packed->m_BitSize, 0);
        EXPECT_TRUE(packed->m_Data.empty());
    }
    EXPECT_EQ(compressed.m_UVInfo, 0u);
}

// Pins the stored format. Nodes down to depth 1 are listed in full, and nested changes still show
// through the index column: m_LocalAABB at 205 takes nine nodes (itself, two vectors, six floats),
// which puts m_MeshUsageFlags at 214. A field added inside any member shifts all the indices after
// it.
TEST_F(MeshTransferTest, StoredLayout)
{
    Produced<Mesh> mesh;
    const TypeTree tree = TreeOf(*mesh);
    std::vector<std::string> fields;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (node.GetNode().depth <= 1)
            fields.push_back(DescribeNode(node));
    }
    // A change to this list is a change to the stored format, so files written before it would
    // then need converting on load.
    const std::vector<std::string> expected = {
        "0 Base Mesh size=-1 index=0 flags=0x8000 version=8 array=0",
        "1 m_Name string size=-1 index=1 flags=0x8001 version=1 array=0",
        "1 m_SubMeshes vector size=-1 index=5 flags=0x1 version=1 array=0",
        "1 m_Shapes BlendShapeData size=-1 index=23 flags=0x8001 version=1 array=0",
        "1 m_BindPose vector size=-1 index=64 flags=0x1 version=1 array=0",
        "1 m_BoneNameHashes vector size=-1 index=84 flags=0x1 version=1 array=0",
        "1 m_RootBoneNameHash unsigned int size=4 index=88 flags=0x1 version=1 array=0",
        "1 m_MeshCompression UInt8 size=1 index=89 flags=0x1 version=1 array=0",
        "1 m_IsReadable bool size=1 index=90 flags=0x1 version=1 array=0",
        "1 m_KeepVertices bool size=1 index=91 flags=0x1 version=1 array=0",
        "1 m_KeepIndices bool size=1 index=92 flags=0x4001 version=1 array=0",
        "1 m_IndexBuffer vector size=-1 index=93 flags=0x8001 version=1 array=0",
        "1 m_Skin vector size=-1 index=97 flags=0x1 version=1 array=0",
        "1 m_VertexData VertexData size=-1 index=109 flags=0xc001 version=1 array=0",
        "1 m_CompressedMesh CompressedMesh size=-1 index=123 flags=0x8001 version=1 array=0",
        "1 m_LocalAABB AABB size=24 index=205 flags=0x1 version=1 array=0",
        "1 m_MeshUsageFlags int size=4 index=214 flags=0x1 version=1 array=0",
        "1 m_BakedConvexCollisionMesh vector size=-1 index=215 flags=0x8001 version=1 array=0",
        "1 m_BakedTriangleCollisionMesh vector size=-1 index=219 flags=0x8001 version=1 array=0",
    };
    EXPECT_EQ(fields, expected);
    // Node 8 is the element type of m_SubMeshes, three nodes below the vector at 5. Its version is
    // checked here because the list above stops at depth 1; SubMeshVersion1 further down is the
    // older form.
    EXPECT_STREQ(TypeTreeIterator(&tree, 8).Type(), "SubMesh");
    EXPECT_EQ(TypeTreeIterator(&tree, 8).GetNode().version, 2u);

    // The compressed branch stores the same layout.
    mesh->SetMeshCompression(2);
    EXPECT_EQ(DescribeTree(TreeOf(*mesh)), DescribeTree(tree));
}

// Follows one mesh through three streams: compressed, copied in memory at the same level, and
// uncompressed. Geometry must sit either in the plain arrays or in m_CompressedMesh, and the other
// side must be empty.
TEST_F(MeshTransferTest, ACompressedMeshStoresItsGeometryOnlyInTheCompressedField)
{
    Produced<Mesh> mesh;
    FillSampleMesh(*mesh);
    mesh->SetMeshCompression(2);
    // Taken without options, so the level of 2 takes effect and the geometry is packed.
    const Bytes compressed = StreamedDataOf(*mesh);
    StoredGeometry stored;
    ReadStoredGeometry(*mesh, compressed, stored);
    EXPECT_EQ(stored.compression, 2);
    EXPECT_TRUE(stored.indexBuffer.empty());
    EXPECT_TRUE(stored.skin.empty());
    EXPECT_EQ(stored.vertexData.GetVertexCount(), 0u);
    EXPECT_EQ(stored.vertexData.GetDataSize(), 0u);
    // Three floats per vertex are packed as separate items.
    EXPECT_EQ(stored.compressed.m_Vertices.m_NumItems, 3 * kSampleVertexCount);
    EXPECT_EQ(stored.compressed.m_Vertices.m_BitSize, 16);
    EXPECT_EQ(stored.compressed.m_Triangles.m_NumItems, 9u);
    EXPECT_EQ(stored.compressed.m_UVInfo, 0x65u);

    // A copy in memory moves the exact geometry: the stream is the uncompressed mesh's but for the level.
    const Bytes copied = StreamedDataOf(*mesh, kCopyingSerializedState);
    // Lowers the level on the same mesh, so the next stream comes from the same geometry. From
    // here on the mesh itself is uncompressed.
    mesh->SetMeshCompression(0);
    const Bytes uncompressed = StreamedDataOf(*mesh);
    // Fatal on a mismatch, because the loop below indexes both streams by the size of the first.
    ASSERT_EQ(copied.size(), uncompressed.size());
    size_t differences = 0;
    for (size_t i = 0; i < copied.size(); ++i)
        differences += copied[i] != uncompressed[i] ? 1 : 0;
    // The level is a single byte, 2 in one stream and 0 in the other, so exactly one position may
    // differ.
    EXPECT_EQ(differences, 1u) << "only m_MeshCompression";
    StoredGeometry full;
    ReadStoredGeometry(*mesh, copied, full);
    // The buffer is counted in bytes: nine 16-bit indices make 18, the same nine that m_Triangles
    // held as items above.
    EXPECT_EQ(full.indexBuffer.size(), 18u);
    EXPECT_EQ(full.skin.size(), kSampleVertexCount);
    EXPECT_EQ(full.vertexData.GetVertexCount(), kSampleVertexCount);
    ExpectEmpty(full.compressed);

    // Read back with the same option, nothing is decompressed: the positions are exact.
    Produced<Mesh> read;
    ReadStreamed<StreamedReader>(*read, copied, kCopyingSerializedState);
    EXPECT_EQ(read->GetMeshCompression(), 2);
    // Compared for exact equality, which positions packed to 16 bits could not be relied on to
    // give.
    EXPECT_EQ(ReadChannelFloats(*read, kShaderChannelVertex, 3), ReadChannelFloats(*mesh, kShaderChannelVertex, 3));

    // An uncompressed mesh stores an empty compressed mesh.
    StoredGeometry plain;
    ReadStoredGeometry(*mesh, uncompressed, plain);
    ExpectEmpty(plain.compressed);
}

// Puts the same mesh in a file four ways, covering both byte orders with and without conversion,
// and expects the mesh read back to write the original native stream again.
TEST_F(MeshTransferTest, UncompressedMeshesRoundTripByteForByteThroughEveryReader)
{
    Produced<Mesh> original;
    FillSampleMesh(*original);
    const Bytes native = StreamedDataOf(*original);
    const Bytes foreign = OtherByteOrderImage(*original);
    // If both images were equal, the cases for the other byte order would pass without any
    // swapping.
    ASSERT_NE(foreign, native);

    struct Case
    {
        const char* name;
        uint32_t version;
        bool bigEndian;
        // Whether ReadObject should report that it went through the converting reader.
        bool converts;
    };
    // Format 17 keys types by position, so its objects always take the converting reader.
    const Case cases[] = {
        {"native", 16, false, false},
        {"byte-swapping", 16, true, false},
        {"converting", 17, false, true},
        {"converting from the other byte order", 17, true, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SerializedFileWriter writer(test.version);
        writer.SetBigEndian(test.bigEndian);
        const int32_t type = writer.AddType(SerializedFileType::Of(*original));
        SerializedFileObject object = SerializedFileObject::Of(*original, 7, type);
        if (test.bigEndian)
        {
            // Replaces the native image with one prepared in the other byte order and marks it as
            // such, so that the values are not taken for native ones.
            object.data = foreign;
            object.dataInFileByteOrder = true;
        }
        writer.AddObject(object);
        // Begins as a failure value, so an Open that left it alone would not pass for an accepted
        // file.
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, SerializedFileLoadResult::kAccepted);

        Produced<Mesh> read;
        // Begins as the opposite of the expected answer, so the check below also fails if
        // ReadObject does not set it.
        bool converted = !test.converts;
        ConsoleCapture console;
        file->ReadObject(7, 1, true, nullptr, &converted, *read);
        EXPECT_EQ(converted, test.converts);
        EXPECT_TRUE(console.Entries().empty()) << console.Text();
        // Writing the read mesh again gives native order whatever order the file had, so one
        // expected stream serves all four cases.
        EXPECT_EQ(StreamedDataOf(*read), native);
        EXPECT_EQ(GetIndices(*read), GetIndices(*original));
    }
}

// Packing loses precision, so the channels are compared with a reference read by the streamed
// reader and not with the original. Indices survive packing unchanged and are compared with the
// original directly.
TEST_F(MeshTransferTest, CompressedMeshesReadAlikeThroughEveryReader)
{
    Produced<Mesh> original;
    FillSampleMesh(*original);
    original->SetMeshCompression(2);
    const Bytes native = StreamedDataOf(*original);
    const TypeTree tree = TreeOf(*original);
    // The geometry arrays are empty: swapping the stream's values gives the other byte order's image.
    Bytes swapped = native;
    // The swapper goes by the types in the tree and leaves single bytes alone. An index buffer is
    // stored as bytes although it holds 16-bit values, so this shortcut would give a wrong image
    // for a mesh with filled geometry arrays.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);

    Produced<Mesh> reference;
    // Establishes what unpacking yields; the checks after it make sure the reference is a complete
    // mesh before other reads are measured against it.
    ReadMesh(*reference, ReaderKind::kStreamed, native, swapped, tree);
    EXPECT_EQ(reference->GetMeshCompression(), 2);
    EXPECT_EQ(GetIndices(*reference), GetIndices(*original));
    EXPECT_EQ(reference->GetSharedMeshData().m_VertexData.GetVertexCount(), kSampleVertexCount);
    for (const ReaderKind kind : kEveryReader)
    {
        SCOPED_TRACE(ReaderName(kind));
        Produced<Mesh> read;
        ConsoleCapture console;
        ReadMesh(*read, kind, native, swapped, tree);
        EXPECT_TRUE(console.Entries().empty()) << console.Text();
        EXPECT_EQ(GetIndices(*read), GetIndices(*original));
        for (const int32_t channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor,
                                      kShaderChannelTexCoord1, kShaderChannelTangent})
        {
            // Four components are asked for on both sides, whatever the channel holds, so the two
            // calls stay comparable.
            EXPECT_EQ(ReadChannelFloats(*read, channel, 4), ReadChannelFloats(*reference, channel, 4)) << channel;
        }
        EXPECT_EQ(read->GetSharedMeshData().m_Skin.size(), kSampleVertexCount);
        // Storing both meshes again compares the fields that the channel checks leave out.
        EXPECT_EQ(StreamedDataOf(*read), StreamedDataOf(*reference));
    }
}

// Geometry is shared by reference count. A read into a mesh whose data has a second holder must
// give the mesh new data and leave the held object as it was.
TEST_F(MeshTransferTest, ReadingNeverChangesGeometryThatAnotherHolderKeeps)
{
    Produced<Mesh> source;
    FillSampleMesh(*source);
    const Bytes bytes = StreamedDataOf(*source);

    Produced<Mesh> mesh;
    SetIndices(*mesh, {});
    // This second reference is what makes the data shared during the read.
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    ReadStreamed<StreamedReader>(*mesh, bytes);
    // The addresses must differ; the next checks show that the held data is still empty while the
    // mesh has the nine sample indices.
    EXPECT_NE(&mesh->GetSharedMeshData(), held);
    EXPECT_EQ(held->GetIndexCount(), 0u);
    EXPECT_EQ(held->m_VertexData.GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetSharedMeshData().GetIndexCount(), 9u);
    // Gives back the reference taken by AcquireSharedMeshData above.
    held->Release(MemoryLabel::VertexData);
}

// The mark is a mesh flag and not part of the stream. Writing and reading must both leave it set,
// and it goes away just when the colours are put back.
TEST_F(MeshTransferTest, TheDeviceColourOrderMarkOutlivesEveryTransfer)
{
    Produced<Mesh> mesh;
    FillSampleMesh(*mesh);
    const Bytes unmarked = StreamedDataOf(*mesh);
    mesh->SwizzleVertexColors();
    EXPECT_NE(mesh->GetMeshFlags() & Mesh::kColorsInDeviceOrder, 0);
    // Colours are written in stored order, which here is also the device's.
    EXPECT_EQ(StreamedDataOf(*mesh), unmarked);
    EXPECT_NE(mesh->GetMeshFlags() & Mesh::kColorsInDeviceOrder, 0);
    // The bytes were taken before the mark was set, so the flag cannot have come back from them.
    ReadStreamed<StreamedReader>(*mesh, unmarked);
    EXPECT_NE(mesh->GetMeshFlags() & Mesh::kColorsInDeviceOrder, 0);

    mesh->UnswizzleVertexColors();
    EXPECT_EQ(mesh->GetMeshFlags() & Mesh::kColorsInDeviceOrder, 0);
    // Float colours have no device byte order.
    SetChannel(*mesh, kShaderChannelColor, kChannelFormatFloat, 4, std::vector<float>(4 * kSampleVertexCount, 0.5f));
    // Asked for again with float colours in place, which must leave the flag clear.
    mesh->SwizzleVertexColors();
    EXPECT_EQ(mesh->GetMeshFlags() & Mesh::kColorsInDeviceOrder, 0);
}

// Records what the mesh asks of the physics module; collision meshes are numbered from 1.
class RecordingPhysics : public PhysicsModuleDouble
{
public:
    // Records the bytes and returns the count so far dressed up as a pointer: the first mesh is 1,
    // the second 2. The result is therefore not null, but it is just a number and must not be
    // dereferenced.
    CollisionMesh* CreateMeshFromBakedData(bool convex, const void* data, size_t size) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied, so the record does not depend on how long the reader keeps its
        // buffer.
        created.push_back({convex, Bytes(bytes, bytes + size)});
        return reinterpret_cast<CollisionMesh*>(static_cast<uintptr_t>(created.size()));
    }
    // Loading uses only the baked bytes; cooking is never asked for here.
    CollisionMesh* CreateCollisionMesh(Mesh&, CollisionMeshKind, const Matrix4x4f&, int32_t) override
    {
        ADD_FAILURE() << "a load cooked a collision mesh";
        return nullptr;
    }
    // Both release calls land in one list, so their order can be checked across kinds; the flag is
    // false for a triangle mesh and true for a convex one.
    void ReleaseTriangleMesh(CollisionMesh* mesh) override { released.push_back({false, Number(mesh)}); }
    void ReleaseConvexMesh(CollisionMesh* mesh) override { released.push_back({true, Number(mesh)}); }
    static uintptr_t Number(CollisionMesh* mesh) { return reinterpret_cast<uintptr_t>(mesh); }

    std::vector<std::pair<bool, Bytes>> created;
    std::vector<std::pair<bool, uintptr_t>> released;
};

// The stream with its two (written empty) baked collision arrays replaced.
Bytes WithBakedArrays(const Bytes& stream, const Bytes& convex, const Bytes& triangles)
{
    // Cuts off the two four-byte zero counts at the end. This relies on the baked arrays being the
    // last two fields of the layout, convex first, and on both being empty in the given stream.
    Bytes bytes(stream.begin(), stream.end() - 8);
    for (const Bytes* array : {&convex, &triangles})
    {
        const uint32_t count = static_cast<uint32_t>(array->size());
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&count),
                     reinterpret_cast<const uint8_t*>(&count) + 4);
        bytes.insert(bytes.end(), array->begin(), array->end());
        // Pads with zeros to a multiple of four. The array {1, 2, 3} takes 4 + 3 bytes and one of
        // padding, {4, 5} takes 4 + 2 and two. The rounding works on the whole size, so the part
        // before the arrays must itself end on such a boundary.
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
    }
    return bytes;
}

// Walks through the life of baked collision meshes: dropped without a module, created on load,
// kept when the arrays are empty, replaced when new data comes, and released with the mesh.
TEST_F(MeshTransferTest, BakedCollisionMeshesGoToThePhysicsModule)
{
    Produced<Mesh> source;
    FillSampleMesh(*source);
    const Bytes stream = StreamedDataOf(*source);
    const Bytes withBoth = WithBakedArrays(stream, {1, 2, 3}, {4, 5});

    // Without a physics module the arrays are read and dropped.
    IPhysics* const registered = GetPhysicsModule();
    // The registered module is remembered above and put back at the end, as other tests share it.
    SetPhysicsModule(nullptr);
    {
        Produced<Mesh> mesh;
        // The read reports how many bytes it consumed; the full size shows that the arrays were
        // stepped over and not left in the stream.
        EXPECT_EQ(ReadStreamed<StreamedReader>(*mesh, withBoth), withBoth.size());
        EXPECT_EQ(mesh->GetConvexCollisionMesh(), nullptr);
    }

    {
        // Declared outside the mesh's scope, so it is still there to record the releases when the
        // mesh is destroyed.
        RecordingPhysics physics;
        {
            Produced<Mesh> mesh;
            EXPECT_EQ(ReadStreamed<StreamedReader>(*mesh, withBoth), withBoth.size());
            // Fatal, as the entries are indexed next. They come in field order, convex before
            // triangle, which gives the meshes the numbers 1 and 2.
            ASSERT_EQ(physics.created.size(), 2u);
            EXPECT_EQ(physics.created[0], std::make_pair(true, Bytes{1, 2, 3}));
            EXPECT_EQ(physics.created[1], std::make_pair(false, Bytes{4, 5}));
            EXPECT_EQ(RecordingPhysics::Number(mesh->GetConvexCollisionMesh()), 1u);
            EXPECT_EQ(RecordingPhysics::Number(mesh->GetTriangleCollisionMesh()), 2u);

            // Empty arrays keep what the mesh has.
            ReadStreamed<StreamedReader>(*mesh, stream);
            EXPECT_EQ(RecordingPhysics::Number(mesh->GetConvexCollisionMesh()), 1u);
            EXPECT_TRUE(physics.released.empty());

            // A new convex mesh replaces the old one, which is given back.
            ReadStreamed<StreamedReader>(*mesh, WithBakedArrays(stream, {9}, {}));
            // The third mesh created gets number 3; number 1 has been released, and the triangle
            // mesh 2 stays because its array was empty.
            EXPECT_EQ(RecordingPhysics::Number(mesh->GetConvexCollisionMesh()), 3u);
            ASSERT_EQ(physics.released.size(), 1u);
            EXPECT_EQ(physics.released[0], std::make_pair(true, uintptr_t(1)));

            // The arrays are always written empty.
            EXPECT_EQ(StreamedDataOf(*mesh), stream);
        }
        // A destroyed mesh gives back its triangle mesh, then its convex mesh.
        ASSERT_EQ(physics.released.size(), 3u);
        EXPECT_EQ(physics.released[1], std::make_pair(false, uintptr_t(2)));
        EXPECT_EQ(physics.released[2], std::make_pair(true, uintptr_t(3)));
    }
    SetPhysicsModule(registered);
}

// A sub-mesh as version 1 stored it.
struct SubMeshVersion1
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    // Read as a truth value: a later test stores 5 and expects a strip.
    uint32_t isTriStrip = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Gives the built tree version 1, where the current layout has 2, so that a reader can
        // tell the old form.
        transfer.SetVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(isTriStrip, "isTriStrip");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// A mesh as version 5 stored it: one array per vertex channel.
struct MeshVersion5
{
    CoreString name;
    std::vector<SubMeshVersion1> subMeshes;
    // Raw bytes, two per index, in the byte order of whoever wrote them.
    std::vector<uint8_t> indexBuffer;
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uv;
    std::vector<Vector2f> uv1;
    std::vector<Vector4f> tangents;
    std::vector<Vector3f> normals;
    std::vector<ColorRGBA32> colors;

    static const char* GetTypeString() { return "Mesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 5 against the current 8. Fields that this version lacks are simply absent from
        // the tree built from the struct.
        transfer.SetVersion(5);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(subMeshes, "m_SubMeshes");
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Transfer(vertices, "m_Vertices");
        transfer.Transfer(uv, "m_UV");
        transfer.Transfer(uv1, "m_UV1");
        transfer.Transfer(tangents, "m_Tangents");
        transfer.Transfer(normals, "m_Normals");
        transfer.Transfer(colors, "m_Colors");
    }
};

// Lays vectors out as x, y, z for exactly count entries. Missing ones stay zero and surplus ones
// are cut, so three normals with a count of 4 give twelve floats ending in 0, 0, 0.
std::vector<float> Flatten(const std::vector<Vector3f>& values, size_t count)
{
    std::vector<float> flat(count * 3, 0.0f);
    for (size_t i = 0; i < values.size() && i < count; ++i)
    {
        flat[3 * i] = values[i].x;
        flat[3 * i + 1] = values[i].y;
        flat[3 * i + 2] = values[i].z;
    }
    return flat;
}

TEST_F(MeshTransferTest, Version5MeshesTakeTheirChannelsFromSeparateArrays)
{
    const std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<Vector3f> normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    struct Case
    {
        const char* name;
        size_t normalCount;
        bool colors;
        bool uvsAndTangents;
        // Expected channel mask. The cases show 1 for positions, 2 for normals and 4 for colours,
        // hence 7 for the first; 8, 16 and 128 stand for the two texture coordinate sets and the
        // tangents.
        uint32_t channels;
    };
    const Case cases[] = {
        {"positions, normals and colours", 4, true, false, 7},
        {"three normals for four positions", 3, false, false, 3},
        {"texture coordinates and tangents", 0, false, true, 1 | 8 | 16 | 128},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MeshVersion5 stored;
        stored.name = CoreString("Old");
        stored.vertices = positions;
        // May take fewer normals than there are positions, or none.
        stored.normals.assign(normals.begin(), normals.begin() + test.normalCount);
        if (test.colors)
            stored.colors = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
        if (test.uvsAndTangents)
        {
            stored.uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            stored.uv1 = stored.uv;
            stored.tangents = {{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 1, 0, -1}};
        }
        // The indices 0, 1, 2 with the low byte first.
        stored.indexBuffer = {0, 0, 1, 0, 2, 0};
        stored.subMeshes.resize(1);
        stored.subMeshes[0].indexCount = 3;
        stored.subMeshes[0].vertexCount = 3;
        // Built from the filled struct, so the tree describes exactly the bytes that WriteStreamed
        // makes from it.
        const TypeTree tree = BuildTypeTree(stored, "Mesh");

        Produced<Mesh> mesh;
        ConsoleCapture console;
        ReadConvertingSlot(*mesh, tree, WriteStreamed(stored));
        EXPECT_TRUE(console.Entries().empty()) << console.Text();
        EXPECT_STREQ(mesh->GetName(), "Old");
        const VertexData& vertexData = mesh->GetSharedMeshData().m_VertexData;
        // The count follows the positions, even where there are just three normals.
        EXPECT_EQ(vertexData.GetVertexCount(), 4u);
        EXPECT_EQ(vertexData.GetChannelMask(), test.channels);
        EXPECT_NE(mesh->GetMeshFlags() & Mesh::kVertexDataChanged, 0);
        EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelVertex, 3), Flatten(positions, 4));
        if (test.normalCount != 0)
        {
            // For the short array this expects a fourth normal of zeros, supplied by Flatten's
            // padding.
            EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelNormal, 3), Flatten(stored.normals, 4));
        }
        if (test.colors)
        {
            const std::vector<float> colors = ReadChannelFloats(*mesh, kShaderChannelColor, 4);
            // Element 4 is the first component of the second colour, {5, 6, 7, 8}; element 15 is
            // the last component of the fourth. Bytes become floats by dividing by 255.
            EXPECT_FLOAT_EQ(colors[4], 5.0f / 255.0f);
            EXPECT_FLOAT_EQ(colors[15], 16.0f / 255.0f);
        }
        if (test.uvsAndTangents)
        {
            EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelTexCoord1, 2),
                      (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));
            // Element 7 is the fourth component of the second tangent, stored as -1.
            EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelTangent, 4)[7], -1.0f);
        }
        EXPECT_EQ(GetIndices(*mesh), (std::vector<uint16_t>{0, 1, 2}));
    }
}

// Combines an old layout with the other byte order, and checks that strips and lists are told
// apart by isTriStrip.
TEST_F(MeshTransferTest, OldSubMeshesAndIndicesOfTheOtherByteOrder)
{
    MeshVersion5 stored;
    stored.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // In the other byte order these bytes are the indices 1 and 2.
    stored.indexBuffer = {0x00, 0x01, 0x00, 0x02};
    stored.subMeshes.resize(2);
    stored.subMeshes[0].indexCount = 2;
    // Neither 0 nor 1, so a reader that compared with 1 would miss the strip.
    stored.subMeshes[0].isTriStrip = 5;
    stored.subMeshes[0].vertexCount = 3;
    // The second sub-mesh starts one 16-bit index into the buffer.
    stored.subMeshes[1].firstByte = 2;
    stored.subMeshes[1].indexCount = 1;
    stored.subMeshes[1].isTriStrip = 0;
    const TypeTree tree = BuildTypeTree(stored, "Mesh");
    Bytes bytes = WriteStreamed(stored);
    // Swaps the typed values such as counts and floats. The index bytes are single bytes to the
    // swapper and stay as written above, so the mesh has to swap them in pairs itself while
    // reading.
    StreamByteSwapper(bytes).Swap(TypeTreeIterator(&tree, 0), 0);

    Produced<Mesh> mesh;
    // A topology that neither sub-mesh should end up with, so the expected values must come from
    // the stored data and not from what the mesh held before.
    mesh->GetSharedMeshData().m_SubMeshes[0].topology = kPrimitiveLines;
    ReadConvertingSlot(*mesh, tree, bytes, kSwapByteOrder);
    EXPECT_EQ(GetIndices(*mesh), (std::vector<uint16_t>{1, 2}));
    const SharedMeshData::SubMeshes& subMeshes = mesh->GetSharedMeshData().m_SubMeshes;
    ASSERT_EQ(subMeshes.size(), 2u);
    EXPECT_EQ(subMeshes[0].topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(subMeshes[0].indexCount, 2u);
    EXPECT_EQ(subMeshes[1].topology, kPrimitiveTriangles);
    EXPECT_EQ(subMeshes[1].firstByte, 2u);
    // Element 3 is the x of the second vertex, which shows that the floats were swapped as well.
    EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelVertex, 3)[3], 1.0f);
}
}
