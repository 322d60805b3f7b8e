/*
 * Raises the tap count and logs it with the name of the object the component sits on.
 */
#include "Samples/Scripts/TapCounter.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
void TapCounter::Count()
{
    // Raised before the line is built, so the first tap reads "tap 1".
    ++taps;
    // A null name becomes empty text, giving "TapCounter : tap 1".
    corvane::String* name = get_gameObject()->get_name();
    const std::string line =
        "TapCounter " + (name != nullptr ? name->ToUtf8() : std::string()) + ": tap " + std::to_string(taps);
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::TapCounter, SamplesAssembly, "Showcase", "TapCounter", corvane::kClassPublic,
                     CORVANE_FIELD(taps, corvane::kFieldPublic), CORVANE_METHOD(Count))
