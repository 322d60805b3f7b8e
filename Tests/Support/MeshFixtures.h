#pragma once

// Meshes with known contents for the tests of the mesh, its transfers and its compression.

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Tests/Support/TransferTestSupport.h"

#include <cstdint>
#include <vector>

namespace kestrum::test
{
// The channel of every vertex as floats with the given component count.
std::vector<float> ReadChannelFloats(Mesh& mesh, int32_t channel, uint8_t dimension);
// Adds (or replaces) the channel in the format for values.size() / dimension vertices and fills it
// from the floats, converted to the format.
void SetChannel(Mesh& mesh, int32_t channel, uint8_t format, uint8_t dimension, const std::vector<float>& values);
void SetIndices(Mesh& mesh, const std::vector<uint16_t>& indices);
std::vector<uint16_t> GetIndices(const Mesh& mesh);

constexpr uint32_t kSampleVertexCount = 6;
// Six vertices with positions, normals, tangents, byte colours and two texture-coordinate sets (2
// and 3 components); nine indices in two sub-meshes; a skin over two bind poses; blend shapes of
// one channel "Smile" with two frames; bone name hashes, bounds and a name.
void FillSampleMesh(Mesh& mesh);

// A unit cube around the origin: 24 vertices (four per face, each face's vertices coloured with its
// own grey), faces wound clockwise seen from outside. The +x, +y and +z faces form sub-mesh 0, the
// others sub-mesh 1.
void FillTwoMaterialCube(Mesh& mesh);

// The four readers: native, byte-swapping, and converting in either byte order.
enum class ReaderKind
{
    kStreamed,
    kSwapped,
    kConverting,
    kConvertingSwapped,
};
constexpr ReaderKind kEveryReader[] = {ReaderKind::kStreamed, ReaderKind::kSwapped, ReaderKind::kConverting,
                                       ReaderKind::kConvertingSwapped};
const char* ReaderName(ReaderKind kind);

// Reads the native stream, or for the swapping kinds its other-byte-order image, into the mesh.
void ReadMesh(Mesh& mesh, ReaderKind kind, const Bytes& native, const Bytes& swapped, const TypeTree& tree,
              uint32_t options = 0);

// The mesh's stream as a machine of the other byte order writes it: its indices and vertex
// components reversed in memory (and restored afterwards), then every value of the stream reversed
// through the layout. The mesh's geometry is written as it is, checked or not.
Bytes OtherByteOrderImage(Mesh& mesh);
}
