#pragma once

#include <string>

// The game's language table of Samples/Game, as the player loads it, for the tests that hold the
// game's texts to it.
namespace kestrum::test
{
// Loads the table into the localization service; false when it cannot be read or holds fewer than
// two languages.
bool LoadGameLanguageTable();
// The key has a text in every language of the loaded table, neither empty nor the key itself (what
// a missing text shows).
void ExpectTextInEveryLanguage(const std::string& key);
}
