/*
 * Counts its own updates up to unlockFrame, unlocks the packs on that one, and straight away logs
 * whether the toast's sticker object is active.
 */
#include "Samples/Scripts/StickerToastProbe.h"

#include "Game/Model/Screens/StickerRewards.h"
#include "Game/Views/Screens/Social/StickerToast.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
void StickerToastProbe::Update()
{
    // The count is raised before the comparison, so the default of 10 fires on the tenth update,
    // and later counts no longer match.
    if (++updates != unlockFrame)
        return;
    StickerRewards::UnlockStagePacks();
    // A missing toast or sticker object stops the chain early and is logged as 0.
    const bool shown = KestrumEngine::Object::op_Implicit(toast) &&
                       KestrumEngine::Object::op_Implicit(toast->stickerObject) &&
                       toast->stickerObject->get_activeInHierarchy();
    KestrumEngine::Debug::Log(
        corvane::String::New((std::string("StickerToastProbe: sticker shown ") + (shown ? "1" : "0")).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::StickerToastProbe, SamplesAssembly, "Showcase", "StickerToastProbe",
                     corvane::kClassPublic, CORVANE_FIELD(toast, corvane::kFieldPublic),
                     CORVANE_FIELD(unlockFrame, corvane::kFieldPublic), CORVANE_FIELD(updates, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
