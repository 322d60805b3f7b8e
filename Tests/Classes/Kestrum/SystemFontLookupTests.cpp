// Installed fonts found by family, with bold and italic preferred but not required.

#include "Classes/Kestrum/SystemFontLookup.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <string>
#include <unistd.h>

namespace
{
// The family of some installed font, empty when the machine has none.
std::string AnInstalledFamily()
{
    // An empty pattern matches any font, and the object set limits what is returned to the family
    // name.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::string family;
    FcChar8* value = nullptr;
    // The string obtained here belongs to the font set, so it is copied into family before the set
    // is destroyed.
    if (fonts != nullptr && fonts->nfont > 0 &&
        FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &value) == FcResultMatch)
        family = reinterpret_cast<const char*>(value);
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return family;
}

TEST(SystemFontLookup, TraitsCombineItalicAndBold)
{
    EXPECT_EQ(SystemFontTraits(false, false), 0u);
    EXPECT_EQ(SystemFontTraits(false, true), 1u);
    EXPECT_EQ(SystemFontTraits(true, false), 2u);
    // Bold adds 1 and italic adds 2, with italic as the first argument, so both together give 3.
    EXPECT_EQ(SystemFontTraits(true, true), 3u);
}

TEST(SystemFontLookup, AFamilyThatIsNotInstalledGivesNothing)
{
    // Fontconfig's matching usually offers a substitute for an unknown family, which the lookup
    // must not pass off as the one asked for.
    const SystemFontInfo info = FindSystemFont("No Such Family Kestrum", true, false);
    EXPECT_TRUE(info.filePath.empty());
    EXPECT_TRUE(info.familyName.empty());
    EXPECT_FALSE(info.bold);
    EXPECT_TRUE(FindSystemFont("", false, false).filePath.empty());
}

TEST(SystemFontLookup, AnInstalledFamilyGivesAReadableFile)
{
    const std::string family = AnInstalledFamily();
    if (family.empty())
        GTEST_SKIP() << "no fonts installed";
    // All four combinations have to find a file, even when the family has no bold or italic face.
    for (const bool bold : {false, true})
    {
        for (const bool italic : {false, true})
        {
            SCOPED_TRACE(testing::Message() << family << " bold " << bold << " italic " << italic);
            const SystemFontInfo info = FindSystemFont(family.c_str(), bold, italic);
            ASSERT_FALSE(info.filePath.empty());
            EXPECT_EQ(info.filePath.front(), '/');
            EXPECT_EQ(access(info.filePath.c_str(), R_OK), 0);
            EXPECT_FALSE(info.fontName.empty());
            EXPECT_FALSE(info.styleName.empty());
            // Checked in one direction only: a bold request may fall back to a regular face, but a
            // plain request must not report a bold one.
            if (!bold)
            {
                EXPECT_FALSE(info.bold);
            }
        }
    }
}
}
