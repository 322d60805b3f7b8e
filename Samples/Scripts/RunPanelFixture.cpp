/*
 * Prepares a run model for the scene and then reports what the panel shows of it. Awake loads the
 * model, adjusts its standard run and publishes it through the static scene context; LateUpdate
 * composes one line from the panel's label and slider and logs it when it differs from the last.
 */
#include "Samples/Scripts/RunPanelFixture.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/RunProgress.h"
#include "Game/Model/Screens/RunProgressModel.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Views/Screens/RunProgressPanel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

#include <cstdio>
#include <string>

namespace Showcase
{
void RunPanelFixture::Awake()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    RunProgressModel* model = RunProgressModel::New(progress.progressStore, false);
    model->Load();
    const int32_t kind = static_cast<int32_t>(RunKind::Standard);
    // Loading may already have brought a run of this kind; a default is created just when it has
    // not, and the remaining count is overwritten either way.
    RunProgress* run = model->Find(kind);
    if (run == nullptr)
        run = model->CreateDefault(kind);
    run->SetRemaining(remaining);
    model->Select(kind);
    SceneContextData* context = SceneContextData::New();
    // The context gets the model after the run is set and selected, so its readers find it
    // complete.
    context->set_RunProgress(model);
    SceneContext::set_Current(context);
}

void RunPanelFixture::LateUpdate()
{
    RunProgressPanel& shown = corvane::Required(panel);
    ::Text& label = corvane::Required(shown.label);
    corvane::String* text = label.get_text();
    char slider[32];
    // Two decimals also set how fine a change is logged: 0.501 and 0.504 both read "0.50" and give
    // no new line.
    std::snprintf(slider, sizeof slider, "%.2f", static_cast<double>(corvane::Required(shown.progress).get_value()));
    const std::string line = std::string("RunPanelProbe: label ") + (text != nullptr ? text->ToUtf8() : "") + " (" +
                             (label.get_gameObject()->get_activeSelf() ? "shown" : "hidden") + "), slider " + slider;
    corvane::String* logged = corvane::String::New(line.c_str());
    // The string is built anew each frame, so its text is compared, not its pointer; the first
    // line has no predecessor and is logged.
    if (lastLine != nullptr && lastLine->Equals(logged))
        return;
    lastLine = logged;
    KestrumEngine::Debug::Log(logged);
}
}

CORVANE_DEFINE_CLASS(Showcase::RunPanelFixture, SamplesAssembly, "Showcase", "RunPanelFixture", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(remaining, corvane::kFieldPublic),
                     CORVANE_FIELD(lastLine, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(LateUpdate))
