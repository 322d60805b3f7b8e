#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

class SoundDefinition;

// One request the sound service took: a play at a volume, or a stop.
class GameAudioRequest : public corvane::Object
{
    CORVANE_CLASS(GameAudioRequest, corvane::Object)

    static GameAudioRequest* New(SoundDefinition* definition, float volume, bool stop, float time);

    SoundDefinition* definition = nullptr;
    float volume = 0.0f;
    bool stop = false;
    // Real seconds since start-up when it was asked for.
    float time = 0.0f;
};

// What the sound service was asked to play and stop, newest last. It keeps the latest kCapacity
// requests, so a long session does not grow it without end.
class GameAudioRecording : public corvane::Object
{
    CORVANE_CLASS(GameAudioRecording, corvane::Object)

    using Requests = System::Collections::Generic::List<GameAudioRequest*>;

    static GameAudioRecording* New();
    void Add(GameAudioRequest* request);
    void Clear() { requests->Clear(); }
    int32_t get_Count() { return requests->get_Count(); }
    GameAudioRequest* get_Item(int32_t index) { return requests->get_Item(index); }
    // How many plays (not stops) of the definition it holds.
    int32_t CountPlays(SoundDefinition* definition);

    static constexpr int32_t kCapacity = 256;

    Requests* requests = nullptr;
};
