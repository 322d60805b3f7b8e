/*
 * Start launches a coroutine that steps the prompt's own waiting block by hand. This lets it look
 * for the screen between steps and log both the opening and the end of the wait.
 */
#include "Samples/Scripts/LoginPromptProbe.h"

#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/Social/LoginPromptScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
void LoginPromptProbe::Start()
{
    StartCoroutine(WaitForPrompt());
}

corvane::Enumerator LoginPromptProbe::WaitForPrompt()
{
    corvane::IteratorBlock* wait = LoginPromptScreen::OpenAndWait();
    bool seenOpen = false;
    while (wait->MoveNext())
    {
        // The flag limits the line to one per wait. The check sits inside the loop, so a wait that
        // ends before the screen is found logs only its end.
        if (!seenOpen &&
            KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(LoginPromptScreen::get_StaticSceneName())))
        {
            seenOpen = true;
            KestrumEngine::Debug::Log(corvane::String::New("LoginPromptProbe: screen open"));
        }
        // Passes on one null per step; what the inner block yields is not read.
        co_yield nullptr;
    }
    KestrumEngine::Debug::Log(corvane::String::New("LoginPromptProbe: wait ended"));
}
}

CORVANE_DEFINE_CLASS(Showcase::LoginPromptProbe, SamplesAssembly, "Showcase", "LoginPromptProbe", corvane::kClassPublic,
                     CORVANE_METHOD(Start), CORVANE_METHOD(WaitForPrompt))
