// A script behaviour's audio filter, reached through the audio module: made when first asked for,
// bypassed while the behaviour is off, destroyed with the behaviour.

#include "Runtime/CoreServices/Modules/IAudio.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

namespace
{
constexpr char kAudioFilterMethodName[] = "OnAudioFilterRead";
}

// Creation has three conditions beyond the audio module: a bound script cache, an audio read
// method in it, and an active game object. They are checked only while no filter exists, so a
// filter made earlier still yields its effect after the game object becomes inactive.
akit::DSP* CorvaneBehaviour::GetOrCreateAudioFilterDSP()
{
    IAudio* audio = GetAudioModule();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        const Kestrum::GameObject* gameObject = GetGameObjectPtr();
        if (m_ScriptCache == nullptr || m_ScriptCache->FindMessageMethod(kAudioFilterMethodName).IsNull() ||
            gameObject == nullptr || !gameObject->IsActive())
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
    }
    return audio->GetOrCreateFilterDSP(m_AudioCustomFilter);
}

akit::DSP* CorvaneBehaviour::GetAudioFilterDSP() const
{
    IAudio* audio = GetAudioModule();
    return audio != nullptr && m_AudioCustomFilter != nullptr ? audio->GetFilterDSP(m_AudioCustomFilter) : nullptr;
}

// Goes through the creating getter, so the first call for a qualifying behaviour makes the filter
// as well as setting its state.
void CorvaneBehaviour::SetAudioFilterBypass(bool bypass)
{
    IAudio* audio = GetAudioModule();
    if (akit::DSP* dsp = GetOrCreateAudioFilterDSP(); audio != nullptr && dsp != nullptr)
        audio->SetFilterBypass(dsp, bypass);
}

void CorvaneBehaviour::DestroyAudioFilter()
{
    if (m_AudioCustomFilter == nullptr)
        return;
    if (IAudio* audio = GetAudioModule())
        audio->DestroyAudioCustomFilter(m_AudioCustomFilter);
    // Clearing the pointer makes a repeated call return early and lets the creating getter build a
    // new filter.
    m_AudioCustomFilter = nullptr;
}
