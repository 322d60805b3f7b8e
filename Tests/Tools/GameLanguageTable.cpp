/*
 * Copies the sample game's CSV into a runtime byte array for the static Localization service, then
 * checks keys against it; the load must come first, since the check walks the languages that
 * service knows.
 */
#include "Tests/Tools/GameLanguageTable.h"

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kestrum::test
{
bool LoadGameLanguageTable()
{
    const std::string table =
        ReadWholeFile((std::filesystem::path(KESTRUM_SAMPLES_DIR) / "Game" / "Texts" / "Localization.csv").string());
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int32_t>(table.size()));
    std::copy(table.begin(), table.end(), bytes->begin());
    // A failed load short-circuits, so the languages are counted only after a successful one.
    return Localization::LoadCSVBytes(bytes, false) && Localization::get_KnownLanguages()->get_Length() >= 2;
}

// An unknown key ends this helper early, but the calling test runs on, because ASSERT_TRUE only
// returns from the current function.
void ExpectTextInEveryLanguage(const std::string& key)
{
    corvane::String* keyText = corvane::String::New(key.c_str());
    ASSERT_TRUE(Localization::Exists(keyText));
    for (corvane::String* language : *Localization::get_KnownLanguages())
    {
        // Get takes just the key, so the language is switched beforehand; the last one stays
        // selected after the loop.
        Localization::set_Language(language);
        const std::string text = Localization::Get(keyText)->ToUtf8();
        EXPECT_FALSE(text.empty() || text == key) << language->ToUtf8();
    }
}
}
