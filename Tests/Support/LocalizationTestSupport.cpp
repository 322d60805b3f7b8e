/*
 * Puts the static state of Localization into a known condition for a test, without loading
 * resources. The state is global, so what one test installs stays for the next until one of these
 * functions replaces it.
 */
#include "Tests/Support/LocalizationTestSupport.h"

#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/String.h"

namespace kestrum::test
{
void ForgetLocalization()
{
    Localization::loadHook = nullptr;
    Localization::LanguageChanged = nullptr;
    // Set although nothing is installed; the tables below are all null.
    Localization::hasBeenSet = true;
    Localization::languages = nullptr;
    Localization::oneLanguageTexts = nullptr;
    Localization::languageTable = nullptr;
    Localization::selectedColumn = -1;
    Localization::language = nullptr;
    Localization::merging = false;
}

void UseLocalizedTexts(Localization::Texts* texts)
{
    // Resets first, so that no table, column or hook of an earlier test remains beside the new
    // texts.
    ForgetLocalization();
    corvane::String* name = corvane::String::New(Localization::kDefaultLanguage);
    Localization::language = name;
    Localization::languages = Localization::Names::New(1);
    (*Localization::languages)[0] = name;
    Localization::oneLanguageTexts = texts;
}

void UseShortTimeLabels()
{
    if (Localization::oneLanguageTexts == nullptr)
        UseLocalizedTexts(Localization::Texts::New());
    // Paired by index with kShortKeys, two entries per unit: indices 4 and 5 are both "h".
    static constexpr const char* kLabels[TimeFormat::kLabelCount] = {"s", "s", "m", "m", "h", "h", "d", "d"};
    for (int32_t i = 0; i < TimeFormat::kLabelCount; ++i)
        Localization::oneLanguageTexts->set_Item(corvane::String::New(TimeFormat::kShortKeys[i]),
                                                 corvane::String::New(kLabels[i]));
    // Called directly, after all labels are in, since installing texts here raises no language
    // change.
    TimeFormat::OnLanguageChanged();
}
}
