// The list of systems that need updating and the frame update: main-thread preparation, one job
// per system in two groups (collision first, waited for at once), the main-thread finish, and the
// collision messages at the frame's end.

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleRaycastBudget.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemCallbacks.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace
{
struct ActiveSystemList
{
    dynamic_array<ParticleSystem*> systems{MemoryLabel::DynamicArray};
    JobFence collisionFence;
    JobFence otherFence;
    uint32_t renderFence = 0;
    bool jobsPending = false;
};

ActiveSystemList* s_List = nullptr;

// Arrays that fit these many entries live on the stack (16 x count + 15 below 2000 bytes).
constexpr size_t kStackEntries = 124;
constexpr uint32_t kEstimateCap = 50000;

// A fixed stack array, or TempAlloc memory when the count does not fit it.
template<class T, size_t N>
class ScratchArray
{
public:
    explicit ScratchArray(size_t count) : m_Heap(MemoryLabel::TempAlloc)
    {
        if (count > N)
            m_Heap.resize_uninitialized(count);
        m_Data = count > N ? m_Heap.data() : m_Stack;
    }
    T* data() { return m_Data; }
    T& operator[](size_t i) { return m_Data[i]; }

private:
    T m_Stack[N];
    dynamic_array<T> m_Heap;
    T* m_Data;
};

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

bool IsHostActive(const ParticleSystem& system)
{
    const Kestrum::GameObject* host = system.GetGameObjectPtr();
    return host != nullptr && host->IsActive();
}

void UpdateJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    system.UpdateStep(system.GetMainBuffer(), false, false, system.GetRaycasts().raycastBudget,
                      system.GetFrameDeltaTime());
}

bool CompareParticleCount(const JobDescription& a, const JobDescription& b)
{
    return static_cast<ParticleSystem*>(a.userData)->GetParticleCount() >
           static_cast<ParticleSystem*>(b.userData)->GetParticleCount();
}

void ScheduleGroup(JobFence& fence, JobDescription* entries, size_t count, int flags)
{
    // Nothing to run needs no job queue: a frame without systems of this kind schedules nothing
    // (also in a program that starts none).
    if (count == 0)
        return;
    OrderUpdateJobs(entries, count);
    ScheduleDifferentJobsConcurrent(fence, entries, static_cast<int>(count), flags);
}

void ShareFrameRaycastBudget(ActiveSystemList& list)
{
    const size_t count = list.systems.size();
    ScratchArray<ParticleRaycastRequest, kStackEntries> requests(count);
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem& system = *list.systems[i];
        const CollisionModule& collision = system.GetCollisionModule();
        requests[i] = {&system.GetRaycasts(), collision.quality,
                       collision.GetEnabled() && collision.type == 1 && IsHostActive(system), system.GetParticleCount(),
                       false};
    }
    const QualitySettings* quality = GetQualitySettingsIfAny();
    ShareRaycastBudget(requests.data(), count, quality != nullptr ? quality->GetCurrent().particleRaycastBudget : 0);
}
}

void ParticleSystem::DeliverCollisionEvents(int32_t systemID)
{
    auto* system = dynamic_cast<ParticleSystem*>(InstanceIDToObject(systemID));
    if (system == nullptr)
        return;
    system->GetMainBuffer().collisionEvents.Flip();
    dynamic_array<CollisionEvent> events(std::move(system->GetMainBuffer().collisionEvents.Delivered()));
    int32_t delivered = -1;
    for (const CollisionEvent& event : events)
    {
        if (event.bodyOrColliderInstanceID == delivered)
            continue;
        auto* other = dynamic_cast<Kestrum::Component*>(InstanceIDToObject(event.bodyOrColliderInstanceID));
        system = dynamic_cast<ParticleSystem*>(InstanceIDToObject(systemID));
        if (system == nullptr || system->GetGameObjectPtr() == nullptr)
            return;
        if (other == nullptr || other->GetGameObjectPtr() == nullptr)
            continue;
        Kestrum::GameObject& self = *system->GetGameObjectPtr();
        Kestrum::GameObject& hit = *other->GetGameObjectPtr();
        MessageData data;
        data.parameterType = kOnParticleCollision.parameterType;
        data.value.pointerValue = &hit;
        self.SendMessage(kOnParticleCollision, data);
        // The first handler may have destroyed the hit object.
        other = dynamic_cast<Kestrum::Component*>(InstanceIDToObject(event.bodyOrColliderInstanceID));
        system = dynamic_cast<ParticleSystem*>(InstanceIDToObject(systemID));
        if (other != nullptr && other->GetGameObjectPtr() != nullptr && system != nullptr &&
            system->GetGameObjectPtr() != nullptr)
        {
            data.value.pointerValue = system->GetGameObjectPtr();
            other->GetGameObjectPtr()->SendMessage(kOnParticleCollision, data);
        }
        delivered = event.bodyOrColliderInstanceID;
    }
}

void OrderUpdateJobs(JobDescription* entries, size_t count)
{
    // Long jobs first so that they do not end up last; big groups skip the sort to bound its cost.
    if (count <= kMaxSortedUpdateGroup)
        std::sort(entries, entries + count, &CompareParticleCount);
}

void ParticleSystem::BeginUpdateAll()
{
    const float dt = FrameDeltaTime();
    if (s_List == nullptr || dt == 0.0f)
        return;
    ActiveSystemList& list = *s_List;
    // A begin before the last one's end (a scene load in between) first completes those jobs, so
    // that no system runs two jobs at once.
    SyncJobs(false);
    WaitForRenderFence();

    for (size_t i = 0; i < list.systems.size();)
    {
        ParticleSystem& system = *list.systems[i];
        if (!IsHostActive(system))
        {
            // The system that moves into this slot is looked at next.
            RemoveFromActiveList(system);
            continue;
        }
        system.m_State->updateScheduled = 1;
        system.PrepareForUpdate(dt);
        ++i;
    }
    list.jobsPending = true;
    ShareFrameRaycastBudget(list);

    const size_t count = list.systems.size();
    ScratchArray<JobDescription, kStackEntries> collisionEntries(count);
    ScratchArray<JobDescription, kStackEntries> otherEntries(count);
    size_t collisionCount = 0;
    size_t otherCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem* system = list.systems[i];
        system->m_FrameDeltaTime = dt;
        const JobDescription entry{&UpdateJob, system};
        if (system->GetCollisionModule().GetEnabled())
            collisionEntries[collisionCount++] = entry;
        else
            otherEntries[otherCount++] = entry;
    }
    ScheduleGroup(list.collisionFence, collisionEntries.data(), collisionCount, kJobReleaseImmediately);
    ScheduleGroup(list.otherFence, otherEntries.data(), otherCount, kJobDeferred);
    // Collision work queries the physics scene, so it never overlaps the main thread's later updates.
    if (!list.collisionFence.IsClear())
        SyncFence(list.collisionFence);
}

void ParticleSystem::SyncJobs(bool waitForRenderFence)
{
    if (s_List == nullptr)
        return;
    ActiveSystemList& list = *s_List;
    if (list.jobsPending)
    {
        if (!list.otherFence.IsClear())
            SyncFence(list.otherFence);
        list.jobsPending = false;
        if (FrameDeltaTime() == 0.0f)
            return;
        // A finish may list more systems (sub-emitter births), so the count is read every time.
        for (size_t i = 0; i < list.systems.size(); ++i)
            list.systems[i]->FinishUpdate();
    }
    if (waitForRenderFence)
        WaitForRenderFence();
}

void ParticleSystem::SetRenderFence(uint32_t fence)
{
    if (s_List != nullptr)
        s_List->renderFence = fence;
}

void ParticleSystem::WaitForRenderFence()
{
    if (s_List == nullptr || s_List->renderFence == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->WaitOnCPUFence(s_List->renderFence);
    s_List->renderFence = 0;
}

void ParticleSystem::EndUpdateAll()
{
    if (s_List == nullptr)
        return;
    // A frame without time ran no jobs, so there is no draw to wait for either.
    SyncJobs(FrameDeltaTime() != 0.0f);
    ActiveSystemList& list = *s_List;

    // Message handlers may change the list, so the walk goes over a snapshot of instance IDs.
    dynamic_array<int32_t> withMessages(MemoryLabel::TempAlloc);
    for (ParticleSystem* system : list.systems)
        if (system->GetCollisionModule().collisionMessages && IsHostActive(*system))
            withMessages.push_back(system->GetInstanceID());
    for (const int32_t id : withMessages)
    {
        DeliverCollisionEvents(id);
    }

    for (size_t i = 0; i < list.systems.size();)
    {
        ParticleSystem& system = *list.systems[i];
        if (system.GetParticleCount() == 0 && system.m_State->playing && system.m_State->stopEmitting)
        {
            system.m_State->playing = 0;
            RemoveFromActiveList(system);
            continue;
        }
        ++i;
    }
}

void ParticleSystem::AddToActiveList(ParticleSystem& system)
{
    if (s_List == nullptr || system.m_ActiveIndex >= 0)
        return;
    dynamic_array<ParticleSystem*>& systems = s_List->systems;
    systems.push_back(&system);
    system.m_ActiveIndex = static_cast<int32_t>(systems.size() - 1);
    const uint32_t maxParticles = static_cast<uint32_t>(std::max(system.GetMaxParticles(), 0));
    system.GetMainBuffer().Reserve(std::min(maxParticles, std::min(EstimateMaxParticles(system), kEstimateCap)));
}

void ParticleSystem::RemoveFromActiveList(ParticleSystem& system)
{
    if (s_List == nullptr || system.m_ActiveIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& systems = s_List->systems;
    const size_t index = static_cast<size_t>(system.m_ActiveIndex);
    system.m_ActiveIndex = -1;
    ParticleSystem* last = systems.back();
    systems[index] = last;
    if (last != &system)
        last->m_ActiveIndex = static_cast<int32_t>(index);
    systems.resize_uninitialized(systems.size() - 1);
}

size_t ParticleSystem::GetActiveSystemCount()
{
    return s_List != nullptr ? s_List->systems.size() : 0;
}

ParticleSystem* ParticleSystem::GetActiveSystem(size_t index)
{
    KS_ASSERT(index < GetActiveSystemCount());
    return s_List->systems[index];
}

uint32_t ParticleSystem::EstimateMaxParticles(ParticleSystem& system)
{
    const float lifetime = system.GetInitialModule().startLifetime.FindValueRange().second;
    const EmissionModule& emission = system.GetEmissionModule();
    const float rate = emission.rate.FindValueRange().second;
    // Clamped in float first: infinity, NaN and values past 2^32 have no unsigned form.
    const float product = std::ceil(lifetime * rate);
    const uint32_t steady =
        product >= 0.0f ? static_cast<uint32_t>(std::min(product, static_cast<float>(kEstimateCap))) : 0;

    uint32_t largestOverlap = 0;
    const int32_t bursts = std::clamp(emission.burstCount, 0, EmissionModule::kMaxBursts);
    for (int32_t i = 0; i < bursts; ++i)
    {
        uint32_t sum = emission.bursts[i].maxParticles;
        for (int32_t j = i + 1; j < bursts && emission.bursts[j].time <= emission.bursts[i].time + lifetime; ++j)
            sum += emission.bursts[j].maxParticles;
        largestOverlap = std::max(largestOverlap, sum);
    }
    return steady + largestOverlap;
}

void ParticleSystem::InitializeClass()
{
    if (s_List == nullptr)
    {
        s_List = KS_NEW(ActiveSystemList, MemoryLabel::Particles)();
        s_List->systems.reserve(32);
    }
    RegisterParticleSystemCallbacks();
}

void ParticleSystem::CleanupClass()
{
    if (s_List == nullptr)
        return;
    SyncJobs(false);
    UnregisterParticleSystemCallbacks();
    KS_DELETE(s_List, MemoryLabel::Particles);
    s_List = nullptr;
}
