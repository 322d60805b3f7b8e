// Device facts: the model and language tables, the emoji test, the installation identifier, the
// clock and the memory figure.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/DeviceGeneration.h"
#include "Classes/Kestrum/InstallIdentifier.h"
#include "Classes/Kestrum/PlatformServices.h"
#include "Classes/Kestrum/StringEmoji.h"
#include "Classes/Kestrum/SystemLanguage.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace
{
using kestrum::test::TemporaryFolder;

TEST(DeviceGeneration, ModelsMapToGenerationsAndDensities)
{
    // iPhone2,2 and iPhone12,1 both answer 10001, and "iPad5," and iPad6,11 both 10002, so a model
    // that is not known by itself still gets a generation and a density from its family. A text of
    // neither family gets 0 for both.
    const struct
    {
        const char* model;
        int32_t generation;
        float dpi;
    } rows[] = {
        {"iPhone2,1", 3, 163},
        {"iPhone2,2", 10001, 326},
        {"iPhone5,2", 13, 326},
        {"iPhone5,3", 17, 326},
        {"iPhone7,1", 22, 401},
        {"iPhone9,4", 32, 401},
        {"iPod4,1", 9, 326},
        {"iPod5,1", 14, 326},
        {"iPad2,4", 10, 132},
        {"iPad2,5", 15, 163},
        {"iPad3,4", 16, 264},
        {"iPad4,3", 19, 264},
        {"iPad4,5", 20, 326},
        {"iPad4,7", 23, 326},
        {"iPad5,2", 28, 326},
        {"iPad5,4", 24, 264},
        {"iPad5,", 10002, 264},
        {"iPad6,3", 30, 264},
        {"iPad6,8", 27, 264},
        {"iPad6,11", 10002, 264},
        {"iPhone12,1", 10001, 326},
        {"x86_64", 0, 0},
        {"", 0, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(DeviceGenerationFromModel(row.model), row.generation);
        // The density is asked for the expected generation, not the one just returned, so a wrong
        // generation does not fail this check as well.
        EXPECT_EQ(DeviceDPIFromGeneration(row.generation), row.dpi);
    }
}

TEST(SystemLanguage, CodesMapExactlyFirstThenByTheirFirstTwoCharacters)
{
    // "zh-Hans" is found as a whole and gives 40, while "zh-Hans-CN" is not and falls back to
    // "zh", which gives 6. "xx" is found neither way and gives 42, as the empty code does.
    const struct
    {
        const char* code;
        int32_t language;
    } rows[] = {
        {"en-US", 10}, {"zh-HK", 41}, {"zh-Hans", 40}, {"zh-Hans-CN", 6}, {"iw", 17},
        {"nb-NO", 26}, {"vi", 39},    {"xx", 42},      {"", 42},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(LanguageCodeToSystemLanguage(row.code), row.language);
    }
    EXPECT_EQ(LanguageCodeToSystemLanguage(nullptr), kSystemLanguageUnknown);
}

TEST(StringEmoji, FindsPictographsKeycapsAndSymbols)
{
    // The texts are UTF-16, so a character above U+FFFF takes two units: U+1F600 is D83D DE00.
    // U+10400 is such a pair too, so being a pair is not enough to be an emoji. U+2702 counts and
    // its neighbour U+2703 does not, so that range is not taken as a whole. The lone surrogate is
    // built from a number because a literal may not contain one.
    const struct
    {
        std::u16string text;
        bool emoji;
    } rows[] = {
        {u"A\u2764", true},
        {u"A1\u20E3", true},
        {u"A", false},
        {u"", false},
        {u"caf\u00E9 \u00F1", false},
        {u"\U0001F600", true},  // a pictograph of the supplementary planes
        {u"\U00010400", false}, // a supplementary letter
        {u"x\U0001F44D\U0001F3FD", true},
        {u"\u270B\uFE0F", true}, // a raised hand with its presentation selector
        {u"\u2702", true},
        {u"\u2703", false},
        {std::u16string(1, char16_t(0xD83D)), false}, // a lone high surrogate
        {u"\u2B50", true},
    };
    for (const auto& row : rows)
    {
        // A row is named by its length and first unit in hex, because it has no readable name of
        // its own; the empty text has no first unit and shows 0.
        SCOPED_TRACE(testing::Message() << row.text.size() << " units, first " << std::hex
                                        << (row.text.empty() ? 0 : static_cast<int>(row.text[0])));
        EXPECT_EQ(ShellStringHasEmoji(row.text), row.emoji);
    }
}

TEST(InstallIdentifier, IsRandomPerInstallationPrivateAndStable)
{
    TemporaryFolder folder;
    // This folder does not exist yet, so the first call has to create it along with the identifier
    // file.
    const std::string library = folder.Path() + "/Library";
    kestrum::test::LogEntryRecorder log;
    const std::string first = LoadOrCreateInstallIdentifier(library);
    ASSERT_TRUE(IsUUIDText(first)) << first;
    // Eight digits, a dash, four digits and a dash come before index 14, which holds the UUID's
    // version; 4 means it was made from random numbers.
    EXPECT_EQ(first[14], '4');

    // The word struct is needed here because a function named stat hides the type.
    struct stat status
    {
    };
    ASSERT_EQ(stat((library + "/InstallIdentifier").c_str(), &status), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadOrCreateInstallIdentifier(library), first);

    // Another installation gets another identifier.
    TemporaryFolder other;
    EXPECT_NE(LoadOrCreateInstallIdentifier(other.Path()), first);

    // A damaged file is replaced by a new identifier.
    std::ofstream(library + "/InstallIdentifier", std::ios::trunc) << "not an identifier";
    const std::string replaced = LoadOrCreateInstallIdentifier(library);
    EXPECT_TRUE(IsUUIDText(replaced));
    EXPECT_NE(replaced, first);

    // The identifier never reaches the log.
    for (const auto& entry : log.Entries())
    {
        EXPECT_EQ(entry.message.find(first), std::string::npos);
        EXPECT_EQ(entry.message.find(replaced), std::string::npos);
    }
    // Without a folder the answer is the empty text, not an identifier that could not be kept.
    EXPECT_EQ(LoadOrCreateInstallIdentifier(""), "");
    EXPECT_EQ(ShellAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(ShellAdvertisingTrackingEnabled());
}

TEST(InstallIdentifier, RecognisesUUIDTexts)
{
    // The form is 8-4-4-4-12 hex digits, 36 characters with the dashes. The texts below are one
    // digit short, have an underscore for a dash, and end in G, which is no hex digit.
    EXPECT_TRUE(IsUUIDText("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_FALSE(IsUUIDText("0F8FAD5B-D9CB-469F-A165-70867728950"));
    EXPECT_FALSE(IsUUIDText("0F8FAD5B_D9CB-469F-A165-70867728950E"));
    EXPECT_FALSE(IsUUIDText("0F8FAD5B-D9CB-469F-A165-70867728950G"));
}

// The host's memory as the kernel reports it: MemTotal of /proc/meminfo, in whole megabytes.
int64_t HostMemoryMB()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    // Stays -1 when no MemTotal line is found, and the function then returns -1.
    int64_t kilobytes = -1;
    while (meminfo >> name)
    {
        if (name == "MemTotal:" && meminfo >> kilobytes)
            break;
        // Skips the rest of the line, so the next word read is a name again and not a number or a
        // unit.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    // The division drops the remainder: 16303428 kB become 15921 MB.
    return kilobytes < 0 ? -1 : kilobytes / 1024;
}

// Under a CPU mask the count is the processors the mask leaves, not those online: job workers
// started from it must all be able to run.
TEST(DeviceFacts, TheProcessorCountHonoursTheCpuMask)
{
    cpu_set_t original;
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(UsableProcessorCount(), CPU_COUNT(&original));
    int first = 0;
    // Processor 0 may lie outside the mask, and the kernel rejects a mask without a usable
    // processor, so the search takes the first one allowed.
    while (!CPU_ISSET(first, &original))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The count is kept and the old mask restored before the check, so that later tests do not
    // stay bound to one processor.
    const int masked = UsableProcessorCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(masked, 1);
}

TEST(DeviceFacts, SystemFactsAnswer)
{
    // 2147483648 / 1048576 is exactly 2048. One byte less than a megabyte gives 0, so the figure
    // is rounded down.
    EXPECT_EQ(PhysicalMemoryMBFromBytes(2147483648u), 2048);
    EXPECT_EQ(PhysicalMemoryMBFromBytes(1048575u), 0);
    const int64_t hostMemory = HostMemoryMB();
    ASSERT_GT(hostMemory, 0) << "no MemTotal in /proc/meminfo";
    // Asked again, the figure is the one kept, still the host's.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(GetPhysicalMemoryMB(), hostMemory);
    EXPECT_EQ(GetProcessorFrequency(), 0);
    EXPECT_FALSE(GetProcessorTypeName().empty());
    EXPECT_EQ(GetOperatingSystemString(), GetOperatingSystemName() + " " + GetOperatingSystemVersion());
    // The model is the configured one, else the machine the kernel names.
    const char* configured = getenv("KESTRUM_DEVICE_MODEL");
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    // A variable that is set but empty counts as not set.
    const std::string model = configured != nullptr && configured[0] != '\0' ? configured : system.machine;
    ASSERT_NE(ShellDeviceModel(), nullptr);
    EXPECT_EQ(std::string(ShellDeviceModel()), model);

    // The list carries no length and ends with a null pointer: with sixteen names the walk stops
    // at fonts[16].
    const char* const* fonts = GetFallbackFontNames();
    int count = 0;
    while (fonts[count] != nullptr)
        ++count;
    EXPECT_EQ(count, 16);
    EXPECT_STREQ(fonts[0], "Hiragino Kaku Gothic ProN");
    EXPECT_STREQ(fonts[15], ".LastResort");
}
}
