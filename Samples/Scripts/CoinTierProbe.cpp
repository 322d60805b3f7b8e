/*
 * Start launches a coroutine that waits for the whole tier-up, while Update looks for the popup's
 * screen on its own. The open line therefore comes from polling and the done line from the
 * coroutine resuming; seenOpen is the only state kept between frames.
 */
#include "Samples/Scripts/CoinTierProbe.h"

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/TapLoop/CoinTierPopup.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void CoinTierProbe::Start()
{
    StartCoroutine(RunTierUp());
}

corvane::Enumerator CoinTierProbe::RunTierUp()
{
    co_yield CoinTierPopup::ShowTierUp(0, 2);
    KestrumEngine::Debug::Log(corvane::String::New("CoinTierProbe: tier-up done"));
}

void CoinTierProbe::Update()
{
    // The latch is tested first, so the lookup by scene name stops once the popup has been seen.
    if (!seenOpen && KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(CoinTierPopup::get_StaticSceneName())))
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("CoinTierProbe: popup open"));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::CoinTierProbe, SamplesAssembly, "Showcase", "CoinTierProbe", corvane::kClassPublic,
                     CORVANE_FIELD(seenOpen, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update),
                     CORVANE_METHOD(RunTierUp))
