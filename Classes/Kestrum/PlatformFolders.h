#pragma once

#include <string>

// The user's documents and caches folders for this application, as UTF-8 paths:
// $XDG_DATA_HOME (else $HOME/.local/share) and $XDG_CACHE_HOME (else $HOME/.cache), each
// followed by the bundle identifier. Looked up once and cached; empty when there is none.
const std::string& GetDocumentsFolder();
const std::string& GetCachesFolder();

// The same lookups made afresh from the environment, without caching.
std::string FindDocumentsFolder();
std::string FindCachesFolder();

// The application's folder in an XDG base folder: $variable when it holds an absolute path, else
// $HOME/homeFallback, followed by the bundle identifier; empty without either.
std::string FindApplicationFolder(const char* variable, const char* homeFallback);
