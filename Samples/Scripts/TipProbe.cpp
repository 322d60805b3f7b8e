/*
 * Sets up a tip overlay with its own set of shown tips, queues one tip and logs its closing
 * through a callback.
 */
#include "Samples/Scripts/TipProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tips/Tip.h"
#include "Game/Model/GameData/PersistedIdSet.h"
#include "Game/Views/Creatures/Tips/TipOverlay.h"
#include "Game/Views/Creatures/Tips/TipSource.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void TipProbe::Start()
{
    // Progress and overlay are both required; there is no path that goes on without them.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    TipOverlay& tips = corvane::Required(overlay);
    // The set must be in place before LoadShownTips, and the tip is queued last, once the overlay
    // has its shown tips.
    tips.set_ShownTips(PersistedIdSet::New(corvane::String::New(kShownTipsKey), progress.localStore));
    tips.LoadShownTips();
    // Looked up by name with one parameter, so OnTipClosed must stay in the class definition
    // below.
    auto* closed = static_cast<TipClosedCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<TipClosedCallback>(), this, *corvane::ClassOf<TipProbe>().FindMethod("OnTipClosed", 1)));
    tips.Enqueue(source, closed);
}

// The flag is ignored: either value logs the same line.
void TipProbe::OnTipClosed(bool)
{
    KestrumEngine::Debug::Log(corvane::String::New("TipProbe: tip closed"));
}
}

CORVANE_DEFINE_CLASS(Showcase::TipProbe, SamplesAssembly, "Showcase", "TipProbe", corvane::kClassPublic,
                     CORVANE_FIELD(overlay, corvane::kFieldPublic), CORVANE_FIELD(source, corvane::kFieldPublic),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnTipClosed))
