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
}
