#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class GameAudioRecording;
class KeyValueStore;
class SoundDefinition;
namespace KestrumEngine
{
class AudioClip;
class AudioSource;
}

// The game's sound service: one persistent component whose game object holds the sources it
// plays on, one for effects (one-shots), one for music and short-lived ones for definitions that
// ask for a source of their own. The player's two switches (effects off, music off) and two
// volumes live in the settings store: read at set-up, written when they change. Every play and
// stop it takes is also kept in its recording.
class GameAudio : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameAudio, KestrumEngine::CorvaneBehaviour)

public:
    using Sources = System::Collections::Generic::List<KestrumEngine::AudioSource*>;
    using Names = System::Collections::Generic::List<corvane::String*>;
    using Times = System::Collections::Generic::List<float>;

    // Whether the service exists (and has not been destroyed).
    static bool get_IsInitialized();
    // Makes the service when it does not exist; an existing one is kept.
    static void Initialize();
    // Stops and drops the service's sources and makes it afresh (the settings are read again).
    static void Reinitialize();
    // Plays the definition (see Play); a null definition, one without a clip, or any while the
    // player's sound switch is off, plays nothing.
    static void PlaySound(SoundDefinition* definition);
    // The source that plays the definition, or null when nothing plays.
    static KestrumEngine::AudioSource* Play(SoundDefinition* definition);
    // Stops the definition's channel; for own sources, those of its clip, newest first.
    static void StopSound(SoundDefinition* definition);
    // Channel 0: effects, 1: music.
    static void StopChannel(int32_t channel);
    static bool IsMuted(bool music);
    static void SetMuted(bool muted, bool music);
    // The same mute on the sources only, the stored switch left as the player set it: for a mute
    // that must not outlast the process (an ad that is playing).
    static void SetSourceMuted(bool muted, bool music);
    static float GetVolume(bool music);
    static void SetVolume(bool music, float volume);
    // The player's sound switch.
    static bool get_SoundOn() { return s_SoundOn; }
    static void set_SoundOn(bool value) { s_SoundOn = value; }
    // What the service was asked for, newest last.
    static GameAudioRecording* get_Recording();

    // Named channels: sources of their own kept under the service until removed, muted like the
    // effect source and at the effect volume when made.
    static KestrumEngine::AudioSource* GetOrCreateSource(corvane::String* channel);
    // False when the channel has no source.
    static bool RemoveSource(corvane::String* channel);
    // The first extra source whose name is exactly the name; null when none.
    static KestrumEngine::AudioSource* FindSource(corvane::String* name);
    static corvane::String* ChannelSourceName(corvane::String* channel);
    static void RemoveAndDestroySource(KestrumEngine::AudioSource* source);

    KestrumEngine::AudioSource* get_EffectSource() { return effectSource; }
    KestrumEngine::AudioSource* get_MusicSource() { return musicSource; }
    Sources* get_ExtraSources() { return extraSources; }

    static constexpr float kDefaultEffectVolume = 0.75f;
    static constexpr float kDefaultMusicVolume = 0.75f;
    static constexpr char kGameObjectName[] = "GameAudio";
    static constexpr char kEffectSourceName[] = "Effects";
    static constexpr char kMusicSourceName[] = "Music";
    static constexpr char kOwnSourcePrefix[] = "Sound ";
    static constexpr char kChannelPrefix[] = "Channel ";
    static constexpr char kEffectVolumeKey[] = "EffectVolume";
    static constexpr char kMusicVolumeKey[] = "MusicVolume";
    static constexpr char kEffectOffKey[] = "EffectsOff";
    static constexpr char kMusicOffKey[] = "MusicOff";
    static inline GameAudio* s_Instance = nullptr;
    static inline GameAudioRecording* s_Recording = nullptr;
    static inline bool s_SoundOn = true;

    KestrumEngine::AudioSource* effectSource = nullptr;
    KestrumEngine::AudioSource* musicSource = nullptr;
    Sources* extraSources = nullptr;
    // For each extra source, the game time after which the next own-source play destroys it:
    // infinite when it loops, is a named channel, or a coroutine destroys it at its clip's end.
    Times* extraSourceEnds = nullptr;
    // Names of the once-per-frame definitions played in this frame. A coroutine empties the list
    // every frame; without a coroutine runner it is stamped with the frame of its plays instead.
    Names* playedThisFrame = nullptr;
    bool playedListCleared = false;
    int32_t playedFrame = -1;
    float effectVolume = kDefaultEffectVolume;
    float musicVolume = kDefaultMusicVolume;

private:
    void SetUp();
    KestrumEngine::AudioSource* CreateSource(corvane::String* name, bool keepAcrossScenes, bool muted, bool loop,
                                             float volume);
    // False when the definition already played in this frame; else notes it.
    bool TakeFramePlay(SoundDefinition* definition);
    KestrumEngine::AudioSource* PlayMusic(SoundDefinition* definition, KestrumEngine::AudioClip* clip);
    KestrumEngine::AudioSource* PlayOwnSource(SoundDefinition* definition, KestrumEngine::AudioClip* clip);
    // Destroys the own sources whose clip has ended (without a coroutine runner).
    void DestroyFinishedSources();
    corvane::Enumerator ClearPlayedEachFrame();
    corvane::Enumerator DestroyAfterClip(KestrumEngine::AudioSource* source);
    void AddExtraSource(KestrumEngine::AudioSource* source, float end);
    void TakeOffExtraSources(KestrumEngine::AudioSource* source);
    void StopOwnSources(KestrumEngine::AudioClip* clip);
    static KeyValueStore* Settings();
    static float RandomPitch(SoundDefinition* definition);
    static void Record(SoundDefinition* definition, float volume, bool stop);
};
