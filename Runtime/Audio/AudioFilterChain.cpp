/*
 * Finds the kit effects of script behaviours and creates, releases or restores them. Collect and
 * FilterOf are the building blocks: one gathers a game object's effects, the other leads from an
 * effect back to its filter through the kit's user data. ReleaseAllKeepingBypass and RecreateAll
 * form a pair around a kit restart, with m_SavedBypassState carrying the bypass from the first to
 * the second.
 */
#include "Runtime/Audio/AudioFilterChain.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"

namespace
{
constexpr char kFilterChainSource[] = "Runtime/Audio/AudioManager";

template<class Action>
void ForEachScriptBehaviour(Action action)
{
    dynamic_array<Object*> behaviours(MemoryLabel::TempAlloc);
    FindObjectsOfClass(CorvaneBehaviour::kClassID, behaviours, FoundObjectOrder::kByInstanceID);
    for (Object* behaviour : behaviours)
        action(static_cast<CorvaneBehaviour&>(*behaviour));
}
}

namespace AudioFilterChain
{
std::vector<akit::DSP*> Collect(const Kestrum::GameObject& gameObject, bool create)
{
    std::vector<akit::DSP*> dsps;
    // With create false, a behaviour that has no effect yet is skipped, so teardown makes nothing
    // new.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<CorvaneBehaviour*>(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr)
            continue;
        if (akit::DSP* dsp = create ? behaviour->GetOrCreateAudioFilterDSP() : behaviour->GetAudioFilterDSP())
            dsps.push_back(dsp);
    }
    return dsps;
}

// The cast is unchecked, so the effect's user data must be an AudioCustomFilter or null. A null
// effect gives null, which ReleaseAllKeepingBypass relies on.
AudioCustomFilter* FilterOf(akit::DSP* dsp)
{
    void* userData = nullptr;
    if (dsp == nullptr || dsp->getUserData(&userData) != akit::kOk)
        return nullptr;
    return static_cast<AudioCustomFilter*>(userData);
}

void Release(const Kestrum::GameObject& gameObject)
{
    for (akit::DSP* dsp : Collect(gameObject, false))
    {
        if (AudioCustomFilter* filter = FilterOf(dsp))
            filter->Release();
    }
}

void ReleaseAllKeepingBypass()
{
    ForEachScriptBehaviour([](CorvaneBehaviour& behaviour) {
        akit::DSP* dsp = behaviour.GetAudioFilterDSP();
        AudioCustomFilter* filter = FilterOf(dsp);
        if (filter == nullptr)
            return;
        // The bypass has to be read before Release, which lets go of the effect that holds it.
        LogAudioKitFailure(dsp->getBypass(&filter->m_SavedBypassState),
                           "dsp->getBypass(&customFilter->m_SavedBypassState)", kFilterChainSource, __LINE__);
        filter->Release();
    });
}

void RecreateAll()
{
    ForEachScriptBehaviour([](CorvaneBehaviour& behaviour) {
        akit::DSP* dsp = behaviour.GetOrCreateAudioFilterDSP();
        if (dsp == nullptr)
            return;
        // An effect without a filter has no saved state and follows the behaviour's enabled flag
        // instead.
        if (AudioCustomFilter* filter = FilterOf(dsp))
            LogAudioKitFailure(dsp->setBypass(filter->m_SavedBypassState),
                               "dsp->setBypass(customFilter->m_SavedBypassState)", kFilterChainSource, __LINE__);
        else
            LogAudioKitFailure(dsp->setBypass(!behaviour.GetEnabled()), "dsp->setBypass(!behaviour->GetEnabled())",
                               kFilterChainSource, __LINE__);
    });
}
}
