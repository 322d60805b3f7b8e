#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>

class Object;

// Whether AwakeFromLoadAll runs CheckConsistency before the awake calls.
enum class ConsistencyCheck
{
    kSkip,
    kRun,
};

// A batch of objects to be awoken together, in a fixed order of kinds: managers, then assets, then
// game objects and components (physics bodies before 2D colliders), animators late and script
// behaviours last. Loading, activation and cloning fill one, run it once and clear it. The awake
// passes look every object up again by instance ID, so an object destroyed by an earlier awake in the
// same batch is skipped.
class PostLoadAwakeQueue
{
public:
    static constexpr int kBucketCount = 10;
    // The awake mode of objects integrated after a load from a file.
    static constexpr int32_t kAwakeModeLoadedFromFile = 3;

    struct Entry
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    explicit PostLoadAwakeQueue(MemoryLabel label = MemoryLabel::TempAlloc);
    PostLoadAwakeQueue(const PostLoadAwakeQueue&) = delete;
    PostLoadAwakeQueue& operator=(const PostLoadAwakeQueue&) = delete;

    // Ten empty buckets whose entries take the label.
    void Init(MemoryLabel label);
    // Announces count more entries. Which buckets they fall in is not known yet, so none is filled
    // ahead: a bucket grows by doubling but never past its entries plus the announced ones still to
    // come (one bucket taking them all ends at exactly its size), so the queue holds at most about
    // twice its entries instead of the announced count in every bucket.
    void Reserve(size_t count);
    void Add(Object& object);
    // Enters every queued object into the instance-ID map under the object lock, with the class ID
    // of its dynamic type written into its header: objects read on the loading thread become
    // findable. Main thread only, as every change of the map.
    void RegisterAll();
    // Integration of loaded objects: for buckets 0 to 9 in turn, the bucket is ordered by instance
    // ID, then each still-existing object runs CheckConsistency and, after the whole bucket, gets
    // AwakeFromLoad with mode 3.
    void AwakeAll();
    // For buckets 0 to 9 in turn: bucket 9 is first ordered by script execution order (ascending;
    // equal orders by descending instance ID); when asked every still-existing object of the bucket
    // runs CheckConsistency, then each still-existing object AwakeFromLoad with the mode. The other
    // buckets keep the order in which objects were added.
    void AwakeFromLoadAll(int32_t awakeMode, ConsistencyCheck check);
    void Clear();

    static int BucketOfClass(int32_t classID);
    // The script execution order of a script behaviour, 0 for every other object.
    static int32_t ExecutionOrderOf(Object& object);

    size_t GetBucketSize(int bucket) const
    {
        KS_ASSERT(bucket >= 0 && bucket < kBucketCount);
        return m_Buckets[bucket].size();
    }
    const Entry& GetEntry(int bucket, size_t index) const
    {
        KS_ASSERT(bucket >= 0 && bucket < kBucketCount);
        return m_Buckets[bucket][index];
    }

private:
    size_t GrownCapacity(const dynamic_array<Entry>& bucket) const;

    dynamic_array<Entry> m_Buckets[kBucketCount];
    size_t m_AddedCount = 0;
    size_t m_AnnouncedCount = 0;
};

// The script execution order of a script behaviour; installed by the script bridge, which owns script
// behaviours. Without one every object has the order 0.
typedef int32_t (*ScriptExecutionOrderFunction)(Object& behaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
