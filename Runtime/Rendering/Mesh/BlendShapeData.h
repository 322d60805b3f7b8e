#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"
#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <cstdint>
#include <vector>

// One mesh vertex moved by one blend-shape frame: the deltas of its position, normal and tangent.
// 40 bytes, memory as stored: "vertex", "normal", "tangent" ("Vector3f"), "index" ("unsigned int").
struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    static constexpr size_t kMinimumStreamedSize = 40;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(BlendShapeVertex) == 40);

// One frame: a run of "vertices". 10 bytes and alignment, so 12 in the stream.
struct MeshBlendShape
{
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint8_t hasNormals;
    uint8_t hasTangents;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    static constexpr size_t kMinimumStreamedSize = 12;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.TransferWithTypeString(hasNormals, "hasNormals", GetCommonString(kCommonBool));
        transfer.TransferWithTypeString(hasTangents, "hasTangents", GetCommonString(kCommonBool));
        transfer.Align();
    }
};

// A named channel: a run of frames in "shapes".
struct MeshBlendShapeChannel
{
    InternedString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    static constexpr size_t kMinimumStreamedSize = 16;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferInternedString(transfer, name, "name");
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

// The blend shapes of a mesh: the entries of all frames, the frames, the named channels and one
// full weight per frame. Stored as "BlendShapeData" with "vertices", "shapes", "channels" and
// "fullWeights".
struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices;
    dynamic_array<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    dynamic_array<float> fullWeights;

    static const char* GetTypeString() { return "BlendShapeData"; }
    static constexpr size_t kMinimumStreamedSize = 16;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};

// Empties all four arrays.
void ClearBlendShapeData(BlendShapeData& data);
// True when every frame lies inside the entries, every entry names a vertex below vertexCount and
// every channel's frames lie inside both the frames and the full weights. Otherwise logs what is
// wrong (with the mesh's instance ID) and returns false.
bool ValidateBlendShapeData(const BlendShapeData& data, uint32_t vertexCount, int32_t instanceID);
