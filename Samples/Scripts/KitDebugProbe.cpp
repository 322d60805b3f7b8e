/*
 * Fills the kit's log with numbered lines and one line of mixed values in Start, and empties it
 * again in Clear.
 */
#include "Samples/Scripts/KitDebugProbe.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "WidgetKit/Tools/KitDebug.h"

#include <string>

namespace Showcase
{
void KitDebugProbe::Start()
{
    // Counting from 1 leaves room for the LogValues line, so 25 gives "Step 1" to "Step 24" and
    // then the values, 25 entries in all. A count of 1 or less gives no steps, only the values.
    for (int32_t i = 1; i < lineCount; ++i)
        KitDebug::LogLine(corvane::String::New(("Step " + std::to_string(i)).c_str()));
    auto* values = corvane::Array<corvane::Object*>::New(3);
    const float half = 0.5f;
    (*values)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &lineCount);
    (*values)[1] = corvane::Box(corvane::ClassOf<float>(), &half);
    (*values)[2] = corvane::String::New("done");
    KitDebug::LogValues(values);
}

void KitDebugProbe::Clear()
{
    KitDebug::ClearLines();
    KestrumEngine::Debug::Log(corvane::String::New("KitDebugProbe: cleared"));
}
}

CORVANE_DEFINE_CLASS(Showcase::KitDebugProbe, SamplesAssembly, "Showcase", "KitDebugProbe", corvane::kClassPublic,
                     CORVANE_FIELD(lineCount, corvane::kFieldPublic), CORVANE_METHOD(Start), CORVANE_METHOD(Clear))
