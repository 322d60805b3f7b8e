#pragma once

#include "Game/Model/Presentation/Localization.h"

namespace kestrum::test
{
// Forgets every text and language and tries no loading (test programs have no resources): each
// lookup then logs the no-data error and gives the key.
void ForgetLocalization();
// Installs the texts as the only texts of the default language, as a one-language resource would,
// without the preferences and the announcement (test programs keep no preferences).
void UseLocalizedTexts(Localization::Texts* texts);
// Adds the short time labels ("s", "m", "h", "d" for both numbers) to the installed texts (the
// default language's, installed when there are none) and has the time texts rebuild their labels,
// so durations read as "1h 2m".
void UseShortTimeLabels();
}
