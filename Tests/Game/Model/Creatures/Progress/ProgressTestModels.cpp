/*
 * Test models turn each lifecycle, tick or pause call into a line of text appended to one
 * process-wide list, so a test can check the order of calls across several models. The overrides
 * note the call first and then do their work, which for storage means moving one integer between
 * the model and its key in the store. The list outlives every model, and nothing here empties it,
 * so entries stay until a caller clears the returned vector.
 */
#include "Tests/Game/Model/Creatures/Progress/ProgressTestModels.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace ProgressTestModels
{
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void NotingModel::Note(const char* call)
{
    // A model named "a" noting "Write" appends "a Write"; a null name gives "? Write".
    Calls().push_back((name != nullptr ? name->ToUtf8() : std::string("?")) + " " + call);
}

void NotingModel::Write()
{
    Note("Write");
    RequireStore()->Set<int32_t>(name, counter);
}

void NotingModel::Load()
{
    Note("Load");
    // A missing key reads as 0, replacing whatever the counter held.
    counter = RequireStore()->Get<int32_t>(name, 0);
}

void NotingModel::Delete()
{
    Note("Delete");
    RequireStore()->DeleteKey<int32_t>(name);
    // Memory is cleared with the key, so a later Write stores 0 and not the deleted value.
    counter = 0;
}

void NotingModel::Initialise()
{
    Note("Initialise");
}

void NotingModel::Release()
{
    // Noted before the raise, so the record shows the call even when it fails.
    Note("Release");
    if (releaseRaises)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "release failed");
}

void NotingModel::Shutdown()
{
    Note("Shutdown");
    // 0 still marks the model dirty; the default of -1 skips it.
    if (saveOnShutdown >= 0.0f)
        MarkDirty(saveOnShutdown);
}

void NotingModel::Activate()
{
    Note("Activate");
}

void NotingModel::Reset()
{
    Note("Reset");
}

void NotingModel::Restart()
{
    Note("Restart");
}

void LateModel::Load()
{
    // The counter is loaded before initialisation starts.
    NotingModel::Load();
    InitialiseOnce();
}

void CapableModel::Tick(float seconds)
{
    // std::to_string prints six decimals, so 0.5 is noted as "Tick 0.500000".
    Note(("Tick " + std::to_string(seconds)).c_str());
}

void CapableModel::OnPauseChanged(bool paused, double seconds)
{
    Note((std::string("OnPauseChanged ") + (paused ? "true " : "false ") + std::to_string(seconds)).c_str());
}

void CapableModel::OnResume(double seconds)
{
    Note(("OnResume " + std::to_string(seconds)).c_str());
}

void TickingModel::Tick(float seconds)
{
    Note(("Tick " + std::to_string(seconds)).c_str());
}
}

using namespace ProgressTestModels;

CORVANE_DEFINE_CLASS(NotingModel, GameAssembly, "Tests", "NotingModel", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPrivate), CORVANE_FIELD(counter, corvane::kFieldPrivate),
                     CORVANE_FIELD(saveOnShutdown, corvane::kFieldPrivate),
                     CORVANE_FIELD(releaseRaises, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(LateModel, GameAssembly, "Tests", "LateModel", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(CapableModel, GameAssembly, "Tests", "CapableModel", corvane::kClassPublic,
                     corvane::Implements<TickModel, PauseModel>(), CORVANE_METHOD(Tick), CORVANE_METHOD(OnPauseChanged),
                     CORVANE_METHOD(OnResume))
CORVANE_DEFINE_CLASS(TickingModel, GameAssembly, "Tests", "TickingModel", corvane::kClassPublic,
                     corvane::Implements<TickModel>(), CORVANE_METHOD(Tick))
