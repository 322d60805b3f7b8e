/*
 * Maps the first preferred language from the device profile to an engine language number. The text
 * goes through a two-pass table search, and GetSystemLanguage stores the number once for the
 * process, so a later change of preference does not alter it.
 */
#include "Classes/Kestrum/SystemLanguage.h"

#include "Classes/Kestrum/ProcessText.h"
#include "Platform/Shell/DeviceProfile.h"

#include <cstring>
#include <mutex>

namespace
{
struct LanguageKey
{
    const char* code;
    int32_t language;
};

// Order matters to the prefix pass: "zh" stands before "zh-Hans" and "zh-Hant", so a longer
// Chinese code without an exact key gives 6. Old and new codes share a number, as "iw" and "he" do
// with 17.
constexpr LanguageKey kLanguageTable[] = {
    {"af", 0},       {"ar", 1},     {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"zh-Hans", 40},
    {"zh-Hant", 41}, {"zh-HK", 41}, {"hr", 31}, {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11},
    {"fo", 12},      {"fi", 13},    {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18},
    {"is", 19},      {"id", 20},    {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25},
    {"no", 26},      {"nb", 26},    {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32},
    {"sl", 33},      {"es", 34},    {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
static_assert(std::size(kLanguageTable) == 47);
}

int32_t LanguageCodeToSystemLanguage(const char* code)
{
    if (code == nullptr)
        return kSystemLanguageUnknown;
    for (const LanguageKey& key : kLanguageTable)
    {
        if (std::strcmp(code, key.code) == 0)
            return key.language;
    }
    // Reached only without an exact match: "pt-BR" agrees with "pt" in two characters and gives
    // 28. An empty code matches no key.
    for (const LanguageKey& key : kLanguageTable)
    {
        if (std::strncmp(code, key.code, 2) == 0)
            return key.language;
    }
    return kSystemLanguageUnknown;
}

const char* ShellPreferredLanguage()
{
    static ProcessText s_Language;
    return s_Language.Get([]() -> std::optional<std::string> {
        const std::vector<std::string>& languages = shell::GetDeviceProfile().preferredLanguages;
        if (languages.empty())
            return std::nullopt;
        return languages.front();
    });
}

int32_t GetSystemLanguage()
{
    static std::once_flag s_Once;
    static int32_t s_Language = kSystemLanguageUnknown;
    std::call_once(s_Once, [] { s_Language = LanguageCodeToSystemLanguage(ShellPreferredLanguage()); });
    return s_Language;
}
