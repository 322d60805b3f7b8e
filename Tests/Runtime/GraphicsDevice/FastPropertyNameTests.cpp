/*
 * Tests how property names are turned into integer indexes, from declarations made during static
 * initialisation to cleanup and restart of the registry. Built-in names get a tag in the top two
 * bits plus their table position, while other names are numbered in the order they are registered.
 * The file-level objects are declared before the registry starts, and the tests look at what it
 * made of them. Since new names take the next free index, tests that need the early count read it
 * before registering anything.
 */
#include "Runtime/GraphicsDevice/FastPropertyName.h"

#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

using namespace kestrum::test;

namespace
{
// Declared by static initialisers, before the registry exists: resolved when it starts.
FastPropertyName s_EarlyFirst;
FastPropertyName s_EarlySecond;
FastPropertyName s_EarlyRepeat;
FastPropertyName s_EarlySH;
FastPropertyName s_EarlyShadowMatrix;
FastPropertyName s_EarlyTexture;
// Initialising this flag runs the Init calls before main. Objects in one source file are
// initialised in order of definition, so the names above already exist.
const bool s_EarlyDeclared = [] {
    s_EarlyFirst.Init("_EarlyDeclaredFirst");
    s_EarlySH.Init("kestrum_SHAr");
    s_EarlySecond.Init("_EarlyDeclaredSecond");
    s_EarlyRepeat.Init("_EarlyDeclaredFirst");
    s_EarlyShadowMatrix.Init("kestrum_World2Shadow");
    s_EarlyTexture.Init("grey");
    return true;
}();

// More early declarations than a fixed table of 500 would hold: every one is kept and resolved.
constexpr int kBulkNameCount = 600;
// The texts have static storage, so they remain readable when the registry starts and when the
// tests compare names. The longest, _Bulk599, needs nine bytes with its terminator.
char s_BulkTexts[kBulkNameCount][16];
FastPropertyName s_BulkNames[kBulkNameCount];
const bool s_BulkDeclared = [] {
    for (int i = 0; i < kBulkNameCount; ++i)
    {
        snprintf(s_BulkTexts[i], sizeof(s_BulkTexts[i]), "_Bulk%d", i);
        s_BulkNames[i].Init(s_BulkTexts[i]);
    }
    return true;
}();
// The registered names declared before start-up: this file's (two of the first group, then the
// bulk) and those of engine code linked into the program. Counted before a test registers more.
int32_t EarlyRegisteredCount()
{
    // Counts upwards from 0 to the first index without a name, which works because registered
    // indexes have no gaps.
    int32_t count = 0;
    while (std::strcmp(FastPropertyName(count).GetName(), "<noninit>") != 0)
        ++count;
    return count;
}

// The tag of vector names. Matrix names use 0x80000000 and texture names 0xC0000000, each with the
// table position in the low bits.
constexpr int32_t kVectorBits = 0x40000000;

// Two different names of up to 6 letters with equal PropertyNameHash values.
bool FindHashCollision(char (&first)[8], char (&second)[8])
{
    std::unordered_map<uint32_t, std::string> seen;
    char text[8] = {'_', 0};
    for (uint32_t n = 0; n < 40000000; ++n)
    {
        uint32_t value = n;
        int length = 1;
        // Writes n in base 26, lowest digit first: 0 gives _a and 26 gives _ab. The do loop is
        // what gives 0 its letter. An underscore, six letters and the terminator just fill the
        // eight bytes.
        do
        {
            text[length++] = static_cast<char>('a' + value % 26);
            value /= 26;
        } while (value != 0 && length < 7);
        text[length] = 0;
        // emplace keeps an existing entry, so when the hash has been seen before, the result
        // points at the earlier text.
        const auto inserted = seen.emplace(PropertyNameHash(text), text);
        if (!inserted.second && inserted.first->second != text)
        {
            snprintf(first, sizeof(first), "%s", inserted.first->second.c_str());
            snprintf(second, sizeof(second), "%s", text);
            return true;
        }
    }
    return false;
}

class FastPropertyNameTest : public ShaderRegistriesTest
{
};

TEST_F(FastPropertyNameTest, EarlyDeclarationsAreResolvedAtStartUpInDeclarationOrder)
{
    ASSERT_TRUE(s_EarlyDeclared);
    const int32_t earlyCount = EarlyRegisteredCount();
    EXPECT_GE(earlyCount, 2 + kBulkNameCount);
    // kestrum_SHAr was declared between these two, but a built-in name uses up no registered
    // index, so they remain neighbours.
    EXPECT_EQ(s_EarlySecond.index, s_EarlyFirst.index + 1);
    EXPECT_EQ(s_EarlyRepeat.index, s_EarlyFirst.index) << "an equal text gets the index of the first declaration";
    EXPECT_EQ(s_EarlySH.index, kVectorBits + 63);
    // The value lies beyond the largest int32_t, so it is computed unsigned and then converted.
    EXPECT_EQ(s_EarlyShadowMatrix.index, static_cast<int32_t>(0x80000000u + 5));
    EXPECT_EQ(s_EarlyTexture.index, static_cast<int32_t>(0xC0000000u + 4));
    EXPECT_STREQ(FastPropertyName(earlyCount).GetName(), "<noninit>") << "built-in names take no registered index";

    FastPropertyName next;
    next.Init("_RegisteredAfterStartUp");
    EXPECT_EQ(next.index, earlyCount);
}

TEST_F(FastPropertyNameTest, NamesOfEveryKindAndOfIndicesThatNameNothing)
{
    FastPropertyName alias;
    alias.Init("glstate_light0_diffuse");
    // An alias shares the position of the main name, so reading index 0 back gives
    // kestrum_LightColor0, as the table below expects, and not the text passed in.
    EXPECT_EQ(alias.index, kVectorBits + 0);
    FastPropertyName again;
    again.Init("glstate_light0_diffuse");
    EXPECT_EQ(again, alias);
    FastPropertyName registered;
    registered.Init("_Color");
    FastPropertyName caseDiffers;
    caseDiffers.Init("_color");
    EXPECT_NE(caseDiffers, registered);

    struct Row
    {
        int32_t index;
        const char* name;
    };
    // Each built-in kind is tried at its last position or just past it: vectors end at 117,
    // matrices at 16 and textures at 23. Index 5000 stands for a registered index not yet given
    // out.
    const Row rows[] = {
        {-1, "<noninit>"},
        {s_EarlyFirst.index, "_EarlyDeclaredFirst"},
        {registered.index, "_Color"},
        {5000, "<noninit>"},
        {kVectorBits + 0, "kestrum_LightColor0"},
        {kVectorBits + 69, "kestrum_SHC"},
        {kVectorBits + 118, "<noninit>"},
        {static_cast<int32_t>(0x80000000u + 5), "_World2Shadow"},
        {static_cast<int32_t>(0x80000000u + 17), "<noninit>"},
        {static_cast<int32_t>(0xC0000000u + 23), "_PlanarReflectionTex2"},
        {static_cast<int32_t>(0xC0000000u + 24), "<noninit>"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(FastPropertyName(row.index).GetName(), row.name) << row.index;
    // In -1 all bits are set, including both tag bits of a texture name, so it has to be told
    // apart from the built-in indexes.
    EXPECT_FALSE(FastPropertyName(-1).IsBuiltin());
    EXPECT_TRUE(alias.IsBuiltin());
    EXPECT_FALSE(registered.IsBuiltin());
}

TEST_F(FastPropertyNameTest, AfterTheCleanupNamesAreNeitherResolvedNorRemembered)
{
    const int32_t earlyCount = EarlyRegisteredCount();
    FastPropertyName registered;
    registered.Init("_RegisteredBeforeCleanup");
    CleanupShaderPropertyNames();
    // The object keeps its index, but after the cleanup that index no longer leads to a name.
    EXPECT_STREQ(registered.GetName(), "<noninit>");

    FastPropertyName late;
    late.Init("_AskedDuringShutdown");
    // Between cleanup and restart a name gets -1 and is not queued for later.
    EXPECT_EQ(late.index, -1);
    InitializeShaderPropertyNames();
    EXPECT_EQ(late.index, -1) << "only declarations made before start-up are replayed";
    EXPECT_EQ(s_EarlySecond.index, s_EarlyFirst.index + 1);
    FastPropertyName fresh;
    fresh.Init("_RegisteredBeforeCleanup");
    // The name held this same index before the cleanup. Getting it again shows that the early
    // declarations were replayed and the later registration was forgotten.
    EXPECT_EQ(fresh.index, earlyCount) << "a new registry numbers from the early declarations on";
}

TEST_F(FastPropertyNameTest, MoreEarlyDeclarationsThanAFixedTableHeldAreAllResolvedInOrder)
{
    ASSERT_TRUE(s_BulkDeclared);
    for (int i = 0; i < kBulkNameCount; ++i)
    {
        // The repeated and built-in declarations between _EarlyDeclaredSecond and the bulk take no
        // index, so _Bulk0 comes directly after it.
        ASSERT_EQ(s_BulkNames[i].index, s_EarlySecond.index + 1 + i) << i;
        ASSERT_STREQ(s_BulkNames[i].GetName(), s_BulkTexts[i]);
    }
}

TEST_F(FastPropertyNameTest, BuiltinNamesTakeTheirTaggedPositionsAndNewNamesTheNextIndexes)
{
    struct Row
    {
        const char* name;
        uint32_t index;
    };
    const uint32_t earlyCount = static_cast<uint32_t>(EarlyRegisteredCount());
    // The order of the rows matters: each new name takes the next index, starting at earlyCount.
    // The second _time must return the index it already has, and it differs from the built-in
    // _Time by case alone.
    const Row rows[] = {
        {"_Time", 0x40000000u | 70},
        {"kestrum_World2Shadow1", 0x80000000u | 6},
        {"kestrum_World2Shadow0", 0x80000000u | 5},
        {"white", 0xC0000000u},
        {"lightmap", 0xC0000000u | 9},
        {"glstate_light2_position", 0x40000000u | 10},
        // Per-draw matrices are not part of the encoding: they register like any other name.
        {"glstate_matrix_mvp", earlyCount},
        {"_time", earlyCount + 1},
        {"_RegisteredThird", earlyCount + 2},
        {"_time", earlyCount + 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        FastPropertyName name;
        name.Init(row.name);
        EXPECT_EQ(static_cast<uint32_t>(name.index), row.index);
        // Asking again by text must return the same index without using up another, or the later
        // rows would shift.
        EXPECT_EQ(static_cast<uint32_t>(FastPropertyName::LookupOrRegister(row.name)), row.index);
    }
    FastPropertyName lastRegistered(static_cast<int32_t>(earlyCount + 2));
    EXPECT_STREQ(lastRegistered.GetName(), "_RegisteredThird");
    EXPECT_STREQ(FastPropertyName(static_cast<int32_t>(earlyCount + 3)).GetName(), "<noninit>")
        << "the first unused index names nothing";
}

TEST_F(FastPropertyNameTest, HashesAreTheMaskedCrcOfTheNameAndFindTheLastMatchInNameOrder)
{
    // The full CRC-32 of abc is 0x352441C2; keeping the low 28 bits leaves 0x052441C2.
    EXPECT_EQ(PropertyNameHash("abc"), 0x052441C2u);
    for (const char* text : {"", "_MainTex", "kestrum_SHAr", "a much longer property name than most"})
    {
        const uint32_t zlibCrc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(strlen(text))));
        EXPECT_EQ(PropertyNameHash(text), zlibCrc & 0x0FFFFFFFu) << text;
    }

    FastPropertyName color;
    color.Init("_Color");
    EXPECT_EQ(FastPropertyName::FindIndexByHash(PropertyNameHash("_Color")), color.index);
    // Built-in names enter the hash map when they are first requested, not at start-up, so the
    // same search succeeds after Init below.
    EXPECT_EQ(FastPropertyName::FindIndexByHash(PropertyNameHash("_Time")), -1) << "not registered yet";
    FastPropertyName time;
    time.Init("_Time");
    EXPECT_EQ(FastPropertyName::FindIndexByHash(PropertyNameHash("_Time")), int32_t(0x40000000 | 70))
        << "registered built-in names are in the map too";
    EXPECT_EQ(FastPropertyName::FindIndexByHash(PropertyNameHash("_NeverRegistered")), -1);

    // Two names whose hashes agree in the low 28 bits: the one later in byte order wins. Found by
    // searching short names for a collision.
    char first[8] = {};
    char second[8] = {};
    ASSERT_TRUE(FindHashCollision(first, second));
    FastPropertyName a;
    a.Init(first);
    FastPropertyName b;
    b.Init(second);
    // The winner is chosen by comparing the texts, not by which was registered last, so either a
    // or b may be expected. Both names have the same hash, so searching for the first one covers
    // both.
    const FastPropertyName& later = strcmp(first, second) < 0 ? b : a;
    EXPECT_EQ(FastPropertyName::FindIndexByHash(PropertyNameHash(first)), later.index);
}
}
