#include "Tests/Support/LocalizationTestSupport.h"

#include "Platform/Corvane/String.h"

namespace kestrum::test
{
void ForgetLocalization()
{
    Localization::loadHook = nullptr;
    Localization::LanguageChanged = nullptr;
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
    ForgetLocalization();
    corvane::String* name = corvane::String::New(Localization::kDefaultLanguage);
    Localization::language = name;
    Localization::languages = Localization::Names::New(1);
    (*Localization::languages)[0] = name;
    Localization::oneLanguageTexts = texts;
}
}
