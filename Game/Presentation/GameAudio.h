#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class GameAudioRecording;
class SoundDefinition;

// The game's sound service: one persistent component, made once at the first scene switch (or at
// the first sound) and kept across scene loads. Every play and stop it takes is kept in its
// recording. It has no audio output of its own yet: until the engine's audio sources are reachable
// from game code it records and plays nothing, and says so once in the log.
class GameAudio : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameAudio, KestrumEngine::CorvaneBehaviour)

public:
    // Whether the service exists (and has not been destroyed).
    static bool get_IsInitialized();
    // Makes the service when it does not exist; an existing one is kept.
    static void Initialize();
    // Plays the definition once with its own volume; a null definition, one without a clip, or
    // any while the player's sound switch is off, plays nothing.
    static void PlaySound(SoundDefinition* definition);
    // Stops the definition's playback.
    static void StopSound(SoundDefinition* definition);
    // The player's sound switch.
    static bool get_SoundOn() { return s_SoundOn; }
    static void set_SoundOn(bool value) { s_SoundOn = value; }
    // What the service was asked for, newest last.
    static GameAudioRecording* get_Recording();

    static constexpr char kGameObjectName[] = "GameAudio";
    static constexpr char kNoOutputMessage[] = "GameAudio has no audio output yet: sounds are recorded, not heard";
    static inline GameAudio* s_Instance = nullptr;
    static inline GameAudioRecording* s_Recording = nullptr;
    static inline bool s_SoundOn = true;
    static inline bool s_NoOutputReported = false;

private:
    static void Record(SoundDefinition* definition, float volume, bool stop);
};
