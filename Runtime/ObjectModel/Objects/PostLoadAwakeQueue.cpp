/*
 * Sorts objects into ten buckets by class and runs registration, consistency checks and awake
 * calls over the buckets in ascending order, so the bucket number is the awake priority. Add files
 * an object, and the counts kept by Reserve and Add steer how its bucket grows. RegisterAll works
 * with the stored pointers, while both awake passes go by instance ID and so need the objects to
 * be registered first. No pass empties the buckets: without a Clear, the next run would awake the
 * same objects again.
 */
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <algorithm>
#include <atomic>

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kComponentClassID = 2;
constexpr int32_t kGameManagerClassID = 9;
constexpr int32_t kRigidbody2DClassID = 50;
constexpr int32_t kCollider2DClassID = 53;
constexpr int32_t kRigidbodyClassID = 54;
constexpr int32_t kAnimatorClassID = 95;
constexpr int32_t kCorvaneBehaviourClassID = 114;
constexpr int32_t kClass156 = 156;
constexpr int32_t kCanvasClassID = 223;
constexpr int32_t kRectTransformClassID = 224;
constexpr int kScriptBucket = 9;

// Release on the store and acquire on the load let a thread that sees the function also see what
// was written before it was installed.
std::atomic<ScriptExecutionOrderFunction> s_ExecutionOrderFunction{nullptr};

// The object still registered under the ID; null once it was destroyed. A map lookup only: an awake
// pass never loads anything.
Object* FindLiveObject(int32_t instanceID)
{
    return FindRegisteredObjectOnMainThread(instanceID);
}
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    s_ExecutionOrderFunction.store(function, std::memory_order_release);
}

PostLoadAwakeQueue::PostLoadAwakeQueue(MemoryLabel label)
{
    Init(label);
}

void PostLoadAwakeQueue::Init(MemoryLabel label)
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket = dynamic_array<Entry>(label);
    m_AddedCount = 0;
    m_AnnouncedCount = 0;
}

void PostLoadAwakeQueue::Reserve(size_t count)
{
    // Starts from the larger count, so an announcement that is already used up does not eat into
    // the new one: with 10 announced and 14 added, Reserve(5) gives 19, which leaves exactly 5 to
    // come.
    m_AnnouncedCount = std::max(m_AnnouncedCount, m_AddedCount) + count;
}

size_t PostLoadAwakeQueue::GrownCapacity(const dynamic_array<Entry>& bucket) const
{
    constexpr size_t kFirstCapacity = 16;
    const size_t doubled = std::max(bucket.capacity() * 2, kFirstCapacity);
    // With no announced entries open, plain doubling applies. The test also keeps the unsigned
    // subtraction below from wrapping.
    if (m_AnnouncedCount <= m_AddedCount)
        return doubled;
    const size_t stillToCome = m_AnnouncedCount - m_AddedCount;
    // With 100 entries announced and all of them falling in one bucket, the requested capacity
    // goes 16, 32, 64 and then min(128, 64 + 36) = 100.
    return std::min(doubled, bucket.size() + stillToCome);
}

int PostLoadAwakeQueue::BucketOfClass(int32_t classID)
{
    // The order of the tests matters: a class with its own bucket that also derives from the
    // component class would land in bucket 7 if the component test came first.
    if (classID == kAnimatorClassID)
        return 8;
    if (classID == kCorvaneBehaviourClassID)
        return kScriptBucket;
    if (classID == kClass156)
        return 1;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 5;
    if (ClassRegistry::IsDerivedFrom(classID, kCollider2DClassID))
        return 6;
    if (classID == kGameObjectClassID)
        return 7;
    if (classID == kCanvasClassID)
        return 3;
    if (classID == kRectTransformClassID)
        return 4;
    if (ClassRegistry::IsDerivedFrom(classID, kComponentClassID))
        return 7;
    if (ClassRegistry::IsDerivedFrom(classID, kGameManagerClassID))
        return 0;
    return 2;
}

int32_t PostLoadAwakeQueue::ExecutionOrderOf(Object& object)
{
    // The class test comes first, so the installed function only receives script behaviours.
    if (!ClassRegistry::IsDerivedFrom(object.GetClassID(), kCorvaneBehaviourClassID))
        return 0;
    const ScriptExecutionOrderFunction function = s_ExecutionOrderFunction.load(std::memory_order_acquire);
    return function != nullptr ? function(object) : 0;
}

void PostLoadAwakeQueue::Add(Object& object)
{
    const int32_t classID = object.GetClassID();
    dynamic_array<Entry>& bucket = m_Buckets[BucketOfClass(classID)];
    // Growing by hand before push_back lets the announced count decide the capacity.
    if (bucket.size() == bucket.capacity())
        bucket.reserve(GrownCapacity(bucket));
    bucket.push_back(Entry{&object, object.GetInstanceID(), classID});
    ++m_AddedCount;
}

void PostLoadAwakeQueue::RegisterAll()
{
    size_t count = 0;
    for (const dynamic_array<Entry>& bucket : m_Buckets)
        count += bucket.size();
    LockObjectCreation();
    // Room for the whole batch first: the map does not grow (or first shrink) step by step.
    ReserveInstanceIDs(count);
    for (const dynamic_array<Entry>& bucket : m_Buckets)
    {
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            // Prefetches the object and its map bucket a fixed distance ahead, so both are likely
            // in the cache when their turn comes. The bound check keeps the look-ahead inside the
            // bucket.
            if (i + kLoadedInstancePrefetchDistance < bucket.size())
            {
                const Entry& ahead = bucket[i + kLoadedInstancePrefetchDistance];
                __builtin_prefetch(ahead.object);
                __builtin_prefetch(InstanceIDMapBucketOf(ahead.instanceID));
            }
            Object::RegisterLoadedInstance(bucket[i].object);
        }
    }
    UnlockObjectCreation();
}

void PostLoadAwakeQueue::AwakeAll()
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
    {
        std::sort(bucket.begin(), bucket.end(),
                  [](const Entry& a, const Entry& b) { return a.instanceID < b.instanceID; });
        // A separate loop, so no object of the bucket is awoken while another one in it is still
        // unchecked.
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            if (Object* object = FindLiveObject(bucket[i].instanceID))
                object->CheckConsistency();
        }
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            if (Object* object = FindLiveObject(bucket[i].instanceID))
                object->AwakeFromLoad(kAwakeModeLoadedFromFile);
        }
    }
}

void PostLoadAwakeQueue::AwakeFromLoadAll(int32_t awakeMode, ConsistencyCheck check)
{
    for (int bucketIndex = 0; bucketIndex < kBucketCount; ++bucketIndex)
    {
        dynamic_array<Entry>& bucket = m_Buckets[bucketIndex];
        if (bucketIndex == kScriptBucket && bucket.size() > 1)
        {
            struct Keyed
            {
                int32_t order;
                Entry entry;
            };
            dynamic_array<Keyed> keyed(MemoryLabel::TempAlloc);
            keyed.reserve(bucket.size());
            for (const Entry& entry : bucket)
            {
                Object* object = FindLiveObject(entry.instanceID);
                // The order is fetched once per entry here, so the comparator does not call the
                // installed function. A destroyed object sorts as order 0 and is skipped by the
                // later lookups.
                keyed.push_back(Keyed{object != nullptr ? ExecutionOrderOf(*object) : 0, entry});
            }
            std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                if (a.order != b.order)
                    return a.order < b.order;
                // Entries with (order, ID) of (0, -12), (-5, -14) and (0, -10) end up in the ID
                // order -14, -10, -12.
                return a.entry.instanceID > b.entry.instanceID;
            });
            for (size_t i = 0; i < keyed.size(); ++i)
                bucket[i] = keyed[i].entry;
        }
        // The bucket may not grow while it is walked, but awakes may destroy objects of it: each one is
        // looked up again by its instance ID.
        if (check == ConsistencyCheck::kRun)
        {
            for (size_t i = 0; i < bucket.size(); ++i)
            {
                if (Object* object = FindLiveObject(bucket[i].instanceID))
                    object->CheckConsistency();
            }
        }
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            if (Object* object = FindLiveObject(bucket[i].instanceID))
                object->AwakeFromLoad(awakeMode);
        }
    }
}

void PostLoadAwakeQueue::Clear()
{
    // The fresh array takes the bucket's own label, so a cleared queue can be filled again without
    // Init.
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket = dynamic_array<Entry>(bucket.get_memory_label());
    m_AddedCount = 0;
    m_AnnouncedCount = 0;
}
