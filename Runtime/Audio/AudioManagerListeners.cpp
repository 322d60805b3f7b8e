// The audio manager's listeners and the per-frame and per-fixed-step walk over listeners and
// playing sources.

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioKitErrors.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"

// Keeps the enabled listeners in a list ordered by when they were added, forwards listener 0's
// placement to the kit, and steps listeners and playing sources. The list links through a node
// inside each listener, so adding one again moves it to the tail and makes it the newest. The
// list's order decides both which listener is current and the order of stepping.
void AudioManager::AddAudioListener(AudioListener* listener)
{
    listener->m_ListenerLink.RemoveFromList();
    m_Listeners.push_back(listener->m_ListenerLink);
}

void AudioManager::RemoveAudioListener(AudioListener* listener)
{
    listener->m_ListenerLink.RemoveFromList();
}

AudioListener* AudioManager::GetAudioListener()
{
    // After adding A then B this gives B; removing B makes A current again.
    return m_Listeners.empty() ? nullptr : m_Listeners.back().GetData();
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                         const Vector3f& forward)
{
    if (!m_KitSystem)
        return;
    const akit::Vector pos{position.x, position.y, position.z};
    const akit::Vector vel{velocity.x, velocity.y, velocity.z};
    const akit::Vector forwardVector{forward.x, forward.y, forward.z};
    const akit::Vector upVector{up.x, up.y, up.z};
    // The kit takes forward before up, the reverse of this method's parameters; both are the same
    // type, so a swap would still compile.
    LogAudioKitFailure(m_KitSystem->set3DListenerAttributes(0, &pos, &vel, &forwardVector, &upVector),
                       "m_KitSystem->set3DListenerAttributes(0, &pos, &vel, &forward, &up)",
                       "Runtime/Audio/AudioManager", __LINE__);
}

void AudioManager::StepListenersAndSources(bool fixedStep)
{
    // Oldest first; an entry may leave its list while it steps, so move on before it does.
    for (List<AudioListener>::iterator it = m_Listeners.begin(); it != m_Listeners.end();)
    {
        AudioListener* listener = it->GetData();
        ++it;
        fixedStep ? listener->FixedUpdate() : listener->Update();
    }
    // Sources go second, so each one steps after this pass's listener updates; those still in
    // m_ScheduledSources are not stepped here.
    for (List<AudioSource>::iterator it = m_PlayingSources.begin(); it != m_PlayingSources.end();)
    {
        AudioSource* source = it->GetData();
        ++it;
        fixedStep ? source->FixedUpdate() : source->Update();
    }
}
