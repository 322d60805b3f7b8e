/*
 * Checks the touches of each frame and plays and logs one sound for each that has just begun.
 */
#include "Samples/Scripts/TouchSound.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
namespace
{
constexpr int32_t kTouchBegan = 0;
}

void TouchSound::Update()
{
    // Without a source there is neither sound nor log line.
    if (source == nullptr)
        return;
    const int32_t touches = KestrumEngine::Input::get_touchCount();
    for (int32_t i = 0; i < touches; ++i)
    {
        // A finger that stays down reports other phases later, so one press sounds once. With
        // three touches of which two began in this frame, two sounds play and two lines carry the
        // same frame number.
        if (KestrumEngine::Input::GetTouch(i).get_phase() != kTouchBegan)
            continue;
        source->PlayOneShot(clip);
        const std::string line =
            "TouchSound: one-shot at frame " + std::to_string(KestrumEngine::Time::get_frameCount());
        KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::TouchSound, SamplesAssembly, "Showcase", "TouchSound", corvane::kClassPublic,
                     CORVANE_FIELD(source, corvane::kFieldPublic), CORVANE_FIELD(clip, corvane::kFieldPublic),
                     CORVANE_METHOD(Update))
