/*
 * Start makes sure a settings store exists before a button press can lead to Offer, which shows
 * the prompt with fixed texts and the link and scene taken from the fields.
 */
#include "Samples/Scripts/LinkPromptProbe.h"

#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Views/Presentation/LinkPrompt.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void LinkPromptProbe::Start()
{
    // Existing stores are left alone; the defaults are made only when the lookup finds nothing.
    if (StoreRegistry::Find(StoreRegistry::SettingsStoreName()) == nullptr)
        StoreRegistry::CreateDefaultStores();
}

void LinkPromptProbe::Offer()
{
    // Logged ahead of Show, so the line records the request and not the prompt's appearance.
    KestrumEngine::Debug::Log(corvane::String::New("LinkPromptProbe: offered"));
    LinkPrompt::Show(link, popupScene, corvane::String::New("News"),
                     corvane::String::New("Read what is new in the woods?"), corvane::String::New("Read"),
                     corvane::String::New("Not now"));
}
}

CORVANE_DEFINE_CLASS(Showcase::LinkPromptProbe, SamplesAssembly, "Showcase", "LinkPromptProbe", corvane::kClassPublic,
                     CORVANE_FIELD(popupScene, corvane::kFieldPublic), CORVANE_FIELD(link, corvane::kFieldPublic),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Offer))
