/*
 * Hands web addresses to the engine's opener and logs an error for any other text, including a
 * null or empty one.
 */
#include "Game/Base/Services/UrlOpener.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"

#include <string>

namespace
{
// Only web addresses leave the game: another scheme could start any handler of the system.
bool IsWebAddress(const std::string& url)
{
    for (const char* scheme : {"http://", "https://"})
    {
        const std::string prefix(scheme);
        if (url.size() > prefix.size())
        {
            std::string head = url.substr(0, prefix.size());
            for (char& c : head)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (head == prefix)
                return true;
        }
    }
    return false;
}
}

void UrlOpener::Open(corvane::String* url)
{
    const std::string text = url != nullptr ? url->ToUtf8() : std::string();
    if (!IsWebAddress(text))
    {
        GameLog::Error(corvane::String::New((std::string(kRefusedMessage) + text).c_str()));
        return;
    }
    // The caller's own string is passed on, with its letter case untouched.
    KestrumEngine::Application::OpenURL(url);
}

CORVANE_DEFINE_CLASS(UrlOpener, GameAssembly, "", "UrlOpener", corvane::kClassPublic | corvane::kClassSealed)
