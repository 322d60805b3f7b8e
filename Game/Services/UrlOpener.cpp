/*
 * Passes a URL unchanged to the engine's Application::OpenURL, and keeps no state.
 */
#include "Game/Services/UrlOpener.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/Application/Application.h"

void UrlOpener::Open(corvane::String* url)
{
    KestrumEngine::Application::OpenURL(url);
}

CORVANE_DEFINE_CLASS(UrlOpener, GameAssembly, "", "UrlOpener", corvane::kClassPublic | corvane::kClassSealed)
