#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shell
{
// Where the shell hands URLs that the game asks the system to open. Nothing on this host opens a
// URL by itself, and a URL never reaches a command line: the request is recorded, and handed to the
// opener registered by the host (a windowed host may show it; tests observe it), if any.
using UrlOpenerFunction = std::function<void(const std::string& url)>;

// Replaces the opener; an empty function removes it.
void SetUrlOpener(UrlOpenerFunction opener);
// Records the URL and hands it to the opener. False when no opener is registered.
bool OpenUrl(const std::string& url);
// The URLs asked for so far, oldest first.
std::vector<std::string> GetOpenedUrls();
void ClearOpenedUrls();

// Whether the text is a well-formed absolute URL: a scheme (a letter, then letters, digits, '+',
// '-' or '.') and ':', and only the characters a URL may hold, each '%' followed by two hex digits.
bool IsWellFormedUrl(const std::string& url);
// Whether asking to open the URL would reach an application: it is well formed, an opener is
// registered and it takes the URL's scheme (http and https unless set otherwise). The one check
// behind every "can this link be opened" question of the game.
bool CanOpenUrl(const std::string& url);
// The schemes the registered opener takes, compared without case.
void SetOpenableSchemes(std::vector<std::string> schemes);
}
