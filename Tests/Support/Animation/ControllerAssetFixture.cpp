/*
 * Produces the stored bytes of controller assets and turns such bytes back into live objects. Both
 * writers run their field sequence inside WriteWith, which sets up the stream and completes it,
 * and the order of the Transfer calls is the order of the bytes. LoadStoredAsset goes the other
 * way and hands its caller an object that has been read and awoken.
 */
#include "Tests/Support/Animation/ControllerAssetFixture.h"

#include "Runtime/Animation/ControllerConstantTransfer.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Tests/Support/TransferTestSupport.h"

#include <memory>

namespace
{
// The text passes through c_str(), so it ends at its first null character.
void WriteString(StreamedWriter& writer, const std::string& text)
{
    CoreString stored(text.c_str());
    writer.Transfer(stored, "string");
}

void WriteReference(StreamedWriter& writer, int32_t instanceID)
{
    PPtr<Object> reference(instanceID);
    writer.Transfer(reference, "reference");
}

// The sink appends to bytes through a cached writer, so CompleteWriting has to come after the last
// field and before the vector is returned; otherwise data still in the cache could be lacking.
template<class Write>
std::vector<uint8_t> WriteWith(Write write)
{
    std::vector<uint8_t> bytes;
    kestrum::test::VectorCacheWriter sink(bytes, kestrum::test::kTestBlockSize);
    StreamedWriter writer(kNoTransferOptions);
    writer.GetCachedWriter().Init(&sink);
    write(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}
}

std::vector<uint8_t> WriteStoredAnimatorController(const ControllerAssetPlan& plan)
{
    return WriteWith([&](StreamedWriter& writer) {
        WriteString(writer, plan.name);
        // Declared outside the branch because root points into the built controller, which must
        // stay alive until the blob has been transferred. With no constant in the plan, root stays
        // null.
        std::unique_ptr<BuiltController> built;
        halvorn::ControllerConstant* root = nullptr;
        if (plan.constant != nullptr)
        {
            built = std::make_unique<BuiltController>(*plan.constant);
            root = &built->Get();
        }
        // Taken from the plan, not measured from the built constant, so a test can store any size
        // it likes.
        uint32_t size = plan.controllerSize;
        halvorn::memory::ChainedAllocator allocator(halvorn::memory::kConstantBlobBlockSize);
        controller_blob_transfer::TransferControllerBlob(size, root, allocator, writer);

        // Each list is written as a signed 32-bit count followed by its elements; the one variable
        // is reused for all of them.
        int32_t count = static_cast<int32_t>(plan.names.size());
        writer.Transfer(count, "size");
        for (const auto& [id, text] : plan.names)
        {
            uint32_t key = id;
            writer.Transfer(key, "first");
            WriteString(writer, text);
        }
        count = static_cast<int32_t>(plan.clipIDs.size());
        writer.Transfer(count, "size");
        for (int32_t id : plan.clipIDs)
            WriteReference(writer, id);
        count = static_cast<int32_t>(plan.ranges.size());
        writer.Transfer(count, "size");
        // Rows are copied so that Transfer gets a modifiable variable while the plan stays const.
        for (StoredRangeRow row : plan.ranges)
        {
            writer.Transfer(row.stateID, "m_StateID");
            writer.Transfer(row.layerIndex, "m_LayerIndex");
            writer.Transfer(row.startIndex, "m_StartIndex");
            writer.Transfer(row.count, "m_Count");
        }
        count = static_cast<int32_t>(plan.behaviourIndices.size());
        writer.Transfer(count, "size");
        for (uint32_t index : plan.behaviourIndices)
            writer.Transfer(index, "data");
        count = static_cast<int32_t>(plan.behaviourIDs.size());
        writer.Transfer(count, "size");
        for (int32_t id : plan.behaviourIDs)
            WriteReference(writer, id);
    });
}

std::vector<uint8_t> WriteStoredOverrideController(const char* name, int32_t controllerID,
                                                   const std::vector<OverrideRow>& rows)
{
    return WriteWith([&](StreamedWriter& writer) {
        WriteString(writer, name);
        WriteReference(writer, controllerID);
        // Counts pairs, not references: two rows store a 2 followed by four references.
        int32_t count = static_cast<int32_t>(rows.size());
        writer.Transfer(count, "size");
        for (const OverrideRow& row : rows)
        {
            WriteReference(writer, row.original);
            WriteReference(writer, row.replacement);
        }
    });
}

template<class T>
T* LoadStoredAsset(const std::vector<uint8_t>& bytes)
{
    T* asset = static_cast<T*>(ClassRegistry::Produce(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    kestrum::test::ReadStreamed<StreamedReader>(*asset, bytes);
    // Awaking comes after reading, so it works on the loaded fields and not on those of a freshly
    // produced object.
    asset->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    return asset;
}

// The template's body is visible only here. Another asset class needs its own instantiation here
// and an extern declaration in the header, or its users fail to link.
template AnimatorController* LoadStoredAsset<AnimatorController>(const std::vector<uint8_t>&);
template AnimatorOverrideController* LoadStoredAsset<AnimatorOverrideController>(const std::vector<uint8_t>&);
