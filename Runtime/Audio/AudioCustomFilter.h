#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <atomic>

class AudioListener;
class AudioSource;
class CorvaneBehaviour;
namespace akit
{
class DSP;
struct DSPState;
}

// The kit effect of a script behaviour whose script has "OnAudioFilterRead": each block the kit
// mixes through it is copied into a script float array, handed to that method with the channel
// count, and copied back. A source or a listener on the behaviour's game object puts the effect
// into its chain (never both), or a source without a clip plays it as its sound. Made, released
// and bypassed on the main thread; the read callback runs on the kit's mixer thread.
class AudioCustomFilter
{
public:
    // Stores the behaviour and makes the effect (bypassed).
    explicit AudioCustomFilter(CorvaneBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    akit::DSP* GetOrCreateDSP();
    akit::DSP* GetDSP() const { return m_DSP; }
    // Nothing while audio is disabled; the effect is made once, bypassed. Records the script
    // domain in every case.
    void CreateDSP();
    // Stops the source that plays the effect as its sound, then releases the effect.
    void Release();
    CorvaneBehaviour* GetBehaviour() const { return m_Behaviour; }

    // Mixer thread: always answers success. A disabled behaviour, a missing script object, a
    // script exception or a thread the script runtime cannot attach (every attachment taken by
    // other threads: logged once per filter) leaves the output block unwritten, so the kit's
    // copy of the input passes through.
    static int ReadCallback(akit::DSPState* state, float* inBuffer, float* outBuffer, unsigned int length,
                            int inChannels, int outChannels);

    static constexpr char kFilterMethodName[] = "OnAudioFilterRead";
    static constexpr char kAttachFailedMessage[] =
        "OnAudioFilterRead is skipped: the audio thread could not be attached to the script runtime (all "
        "attachments are taken); the audio passes through unfiltered.";

    ScriptingDomainPtr m_ScriptDomain = nullptr;
    akit::DSP* m_DSP = nullptr;
    CorvaneBehaviour* m_Behaviour = nullptr;
    // The effect's bypass across a restart of the kit.
    bool m_SavedBypassState = false;
    // The source that plays the effect as its own sound, or null.
    AudioSource* source = nullptr;
    // The listener whose chain holds the effect, or null.
    AudioListener* listener = nullptr;
    // Set once the attachment failure was logged.
    std::atomic<bool> m_AttachFailureLogged{false};
};
