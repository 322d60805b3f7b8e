/*
 * Start registers a piece of content and opens the screen for it; Update then polls ScreenLoader
 * by scene name. The two flags only go from false to true, so the first opening and the first
 * closing after it are logged and nothing more.
 */
#include "Samples/Scripts/ChallengeScreenProbe.h"

#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/ChallengeScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Textures/Texture2D.h"

namespace Showcase
{
void ChallengeScreenProbe::Start()
{
    ChallengeContent* content = ChallengeContent::New(corvane::String::New(kContentId), kTargetStage, displayName);
    // New takes no picture, so it is set here, before the catalog and the screen get the object.
    content->texture = picture;
    // Added before the screen opens, so code run by the opening can already look the content up.
    // The catalog and the controller are given the same object.
    ContentCatalog::get_Instance()->Add(content);
    ChallengeScreenController::Open(ChallengeScreenController::New(content));
}

void ChallengeScreenProbe::Update()
{
    // Looked up afresh on each call and not kept, so the result follows the screen as it comes and
    // goes.
    const bool open =
        KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(ChallengeScreenController::get_StaticSceneName()));
    if (open && !seenOpen)
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("ChallengeScreenProbe: screen open"));
    }
    else if (!open && seenOpen && !seenClosed)
    {
        seenClosed = true;
        KestrumEngine::Debug::Log(corvane::String::New("ChallengeScreenProbe: screen closed"));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::ChallengeScreenProbe, SamplesAssembly, "Showcase", "ChallengeScreenProbe",
                     corvane::kClassPublic, CORVANE_FIELD(picture, corvane::kFieldPublic),
                     CORVANE_FIELD(displayName, corvane::kFieldPublic), CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenClosed, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
