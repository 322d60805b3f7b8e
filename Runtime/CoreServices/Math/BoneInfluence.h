#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The weights of up to four bones of one vertex and their indices into the bind poses: the mesh's
// skin record, which the skinning kernels read as it is stored. Its memory layout is its stream
// layout: "weight[0]" to "weight[3]" ("float"), "boneIndex[0]" to "boneIndex[3]" ("int").
struct BoneInfluence
{
    float weight[4];
    int32_t boneIndex[4];

    static const char* GetTypeString() { return "BoneInfluence"; }
    static constexpr size_t kMinimumStreamedSize = 32;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const kIndices[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(weight[i], kWeights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(boneIndex[i], kIndices[i]);
    }
};

// The first two influences of a vertex, their weights scaled to sum 1.
struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

static_assert(sizeof(BoneInfluence) == 32 && std::is_standard_layout_v<BoneInfluence>);
static_assert(sizeof(BoneInfluence2) == 16 && std::is_standard_layout_v<BoneInfluence2>);
