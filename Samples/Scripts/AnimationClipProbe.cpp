/*
 * Logs the name and length of the clip in its field once, in Start, or an error when there is
 * none.
 */
#include "Samples/Scripts/AnimationClipProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cstdio>
#include <string>

namespace Showcase
{
void AnimationClipProbe::Start()
{
    // The engine's own object test, which also fails for a destroyed object whose pointer is not
    // null.
    if (!KestrumEngine::Object::op_Implicit(clip))
    {
        KestrumEngine::Debug::LogError(corvane::String::New("AnimationClipProbe: the clip is missing"));
        return;
    }
    char length[32];
    // The %g form drops trailing zeros: 1.5 prints as "1.5" and 2.0 as "2".
    std::snprintf(length, sizeof(length), "%g", static_cast<double>(clip->get_length()));
    const std::string line =
        "AnimationClipProbe: clip " + clip->get_name()->ToUtf8() + ", length " + std::string(length);
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::AnimationClipProbe, SamplesAssembly, "Showcase", "AnimationClipProbe",
                     corvane::kClassPublic, CORVANE_FIELD(clip, corvane::kFieldPublic), CORVANE_METHOD(Start))
