/*
 * Keeps a bounded list of play and stop requests, with the oldest at index 0. A recording has to
 * come from New, which creates the list that the other methods use without a null check.
 */
#include "Game/Model/Presentation/GameAudioRecording.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/SoundDefinition.h"

GameAudioRequest* GameAudioRequest::New(SoundDefinition* definition, float volume, bool stop, float time)
{
    auto* request = static_cast<GameAudioRequest*>(corvane::NewObject(corvane::ClassOf<GameAudioRequest>()));
    request->definition = definition;
    request->volume = volume;
    request->stop = stop;
    request->time = time;
    return request;
}

GameAudioRecording* GameAudioRecording::New()
{
    auto* recording = static_cast<GameAudioRecording*>(corvane::NewObject(corvane::ClassOf<GameAudioRecording>()));
    recording->requests = Requests::New();
    return recording;
}

void GameAudioRecording::Add(GameAudioRequest* request)
{
    // Removing before adding holds the count at kCapacity: with 256 stored, the first goes, 255
    // remain and the new one makes 256. The remaining requests then move down one index, so an
    // index kept across an Add can point at another request.
    if (requests->get_Count() >= kCapacity)
        requests->RemoveAt(0);
    requests->Add(request);
}

int32_t GameAudioRecording::CountPlays(SoundDefinition* definition)
{
    int32_t plays = 0;
    for (int32_t i = 0; i < requests->get_Count(); ++i)
    {
        GameAudioRequest* request = requests->get_Item(i);
        // Definitions are compared by pointer, not by content. Plays already pushed out by newer
        // requests are no longer counted.
        if (!request->stop && request->definition == definition)
            ++plays;
    }
    return plays;
}

CORVANE_DEFINE_CLASS(GameAudioRequest, GameAssembly, "", "GameAudioRequest", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPublic), CORVANE_FIELD(volume, corvane::kFieldPublic),
                     CORVANE_FIELD(stop, corvane::kFieldPublic), CORVANE_FIELD(time, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GameAudioRecording, GameAssembly, "", "GameAudioRecording", corvane::kClassPublic,
                     CORVANE_FIELD(requests, corvane::kFieldPrivate), CORVANE_METHOD(Add), CORVANE_METHOD(Clear),
                     CORVANE_METHOD(get_Count), CORVANE_METHOD(CountPlays))
