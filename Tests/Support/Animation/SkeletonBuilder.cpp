/*
 * Turns vectors of nodes, IDs and axes into the serialized form of a skeleton. A temporary
 * Skeleton first borrows pointers into those vectors; a BlobWriter then walks it and fills a byte
 * buffer, from which the returned blob is made. Nothing is copied into the temporary, so the
 * source and the local ID list have to stay unchanged until the writing ends.
 */
#include "Tests/Support/Animation/SkeletonBuilder.h"

#include "Runtime/Animation/Core/BlobFlattening.h"

#include <memory>

AnimationBlob<halvorn::Skeleton> BuildSkeleton(const SkeletonSource& source)
{
    using halvorn::memory::FlattenOffsetArray;
    using halvorn::memory::FlattenValueArray;
    std::vector<uint32_t> ids = source.ids;
    // Only the missing tail is filled: three nodes with the single ID 7 get 7, 1001 and 1002. IDs
    // beyond the node count are not written, since m_Count follows the nodes.
    for (size_t i = ids.size(); i < source.nodes.size(); ++i)
        ids.push_back(1000 + static_cast<uint32_t>(i));
    auto skeleton = std::make_unique<halvorn::Skeleton>();
    skeleton->m_Count = static_cast<uint32_t>(source.nodes.size());
    // The cast only fits the member's type; the writing below reads the nodes through const
    // references.
    skeleton->m_Node = source.nodes.empty() ? nullptr : const_cast<halvorn::SkeletonNode*>(source.nodes.data());
    skeleton->m_ID = ids.empty() ? nullptr : ids.data();
    skeleton->m_AxesCount = static_cast<uint32_t>(source.axes.size());
    skeleton->m_AxesArray = source.axes.empty() ? nullptr : const_cast<halvorn::SkeletonAxes*>(source.axes.data());

    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    writer.PushBlock(sizeof(halvorn::Skeleton), skeleton.get(), 8);
    writer.WriteValue(skeleton->m_Count);
    FlattenOffsetArray(writer, skeleton->m_Node, skeleton->m_Count, 4,
                       [](BlobWriter& w, const halvorn::SkeletonNode& node) {
                           w.WriteValue(node.m_ParentId);
                           w.WriteValue(node.m_AxesId);
                       });
    FlattenValueArray(writer, skeleton->m_ID, skeleton->m_Count, 4);
    writer.WriteValue(skeleton->m_AxesCount);
    FlattenOffsetArray(
        writer, skeleton->m_AxesArray, skeleton->m_AxesCount, 16, [](BlobWriter& w, const halvorn::SkeletonAxes& axes) {
            for (const halvorn::float4& v : {axes.m_PreQ, axes.m_PostQ, axes.m_Sgn, axes.m_LimitMin, axes.m_LimitMax})
                halvorn::memory::WriteBlobValue(w, v);
            w.WriteValue(axes.m_Length);
            w.WriteValue(axes.m_Type);
        });
    writer.PopBlock();
    return AnimationBlob<halvorn::Skeleton>(bytes);
}
