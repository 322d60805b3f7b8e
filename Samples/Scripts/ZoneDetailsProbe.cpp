/*
 * Opens a zone details screen with a close callback, then polls each frame until the screen loader
 * finds it. The callback later logs the result the screen closes with.
 */
#include "Samples/Scripts/ZoneDetailsProbe.h"

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/ZoneDetails/ZoneDetailsScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void ZoneDetailsProbe::Start()
{
    // The callback travels inside the screen's arguments, so it must exist before Open; the lookup
    // needs OnClosed to keep its single parameter.
    auto* closed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), this,
                                       *corvane::ClassOf<ZoneDetailsProbe>().FindMethod("OnClosed", 1)));
    ZoneDetailsScreen::Open(ZoneDetailsArgs::New(closed, zoneIndex));
}

void ZoneDetailsProbe::Update()
{
    // The flag is tested first, so the loader is no longer queried after the first hit and the
    // line is logged once.
    if (seenOpen ||
        !KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(ZoneDetailsScreen::get_StaticSceneName())))
        return;
    seenOpen = true;
    KestrumEngine::Debug::Log(corvane::String::New("ZoneDetailsProbe: screen open"));
}

void ZoneDetailsProbe::OnClosed(bool result)
{
    KestrumEngine::Debug::Log(
        corvane::String::New(result ? "ZoneDetailsProbe: closed with true" : "ZoneDetailsProbe: closed with false"));
}
}

CORVANE_DEFINE_CLASS(Showcase::ZoneDetailsProbe, SamplesAssembly, "Showcase", "ZoneDetailsProbe", corvane::kClassPublic,
                     CORVANE_FIELD(zoneIndex, corvane::kFieldPublic), CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(OnClosed))
