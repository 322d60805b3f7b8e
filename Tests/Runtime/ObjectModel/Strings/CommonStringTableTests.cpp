#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(CommonStringTableTest, NamesLieAtTheirStoredOffsets)
{
    struct Row
    {
        uint32_t offset;
        const char* name;
    };
    const Row rows[] = {
        {0, "AABB"},        {49, "Array"},
        {55, "Base"},       {183, "Generic Corvane"},
        {436, "m_Name"},    {573, "PPtr<GameObject>"},
        {810, "size"},      {949, "unsigned int"},
        {1021, "Vector4f"}, {1030, "m_ScriptingClassIdentifier"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(CommonStringTable + row.offset, row.name) << row.offset;

    // 99 names back to back and a final empty string at the last byte.
    int names = 0;
    size_t offset = 0;
    while (offset < kCommonStringTableSize - 1)
    {
        offset += strlen(CommonStringTable + offset) + 1;
        ++names;
    }
    EXPECT_EQ(names, 99);
    EXPECT_EQ(offset, kCommonStringTableSize - 1);
    EXPECT_EQ(CommonStringTable[kCommonStringTableSize - 1], '\0');
    EXPECT_STREQ(GetCommonString(kCommonUnsignedInt), "unsigned int");
    EXPECT_STREQ(GetCommonString(kCommonTypelessData), "TypelessData");
}

TEST(CommonStringTableTest, EveryNameIsFoundByTextAndByPointer)
{
    for (size_t offset = 0; offset < kCommonStringTableSize;)
    {
        const char* inBuffer = CommonStringTable + offset;
        const std::string copy(inBuffer);
        EXPECT_EQ(FindCommonString(copy.c_str()), inBuffer) << copy;
        EXPECT_EQ(FindCommonString(inBuffer), inBuffer);
        offset += copy.size() + 1;
    }
    // A pointer into the middle of a name is already in the buffer and comes back unchanged.
    EXPECT_EQ(FindCommonString(CommonStringTable + 1), CommonStringTable + 1);
    EXPECT_EQ(FindCommonString("m_Position"), nullptr);
    EXPECT_EQ(FindCommonString("Bas"), nullptr);
    EXPECT_EQ(FindCommonString(nullptr), nullptr);
}

TEST(CommonStringTableTest, TextsCloseToACommonNameAreNotCommon)
{
    // Texts that start like a common name but differ later (one byte off, a prefix, one byte
    // more), one byte off at the start, a name of a single object, high bytes.
    const char* const rows[] = {
        "m_Nbme",
        "n_Name",
        "m_Namf",
        "m_Nam",
        "m_Names",
        "Transforms",
        "m_ScriptingClassIdentifiers",
        "m_ScriptingClassIdentifieR",
        "item 12",
        "\xC3\xA9",
        "intx",
        "in",
    };
    for (const char* text : rows)
        EXPECT_EQ(FindCommonString(std::string(text).c_str()), nullptr) << text;
    EXPECT_EQ(FindCommonString(std::string("").c_str()), GetCommonString(kCommonEmpty));
}

TEST(CommonStringTableTest, HashTakesBytesAsSigned)
{
    EXPECT_EQ(HashCommonString(""), 0u);
    EXPECT_EQ(HashCommonString("a"), 97u);
    // "ab": 97 * 16 + 98.
    EXPECT_EQ(HashCommonString("ab"), 1650u);
    // A byte of 0x80 or more counts as negative: 0xFF is -1.
    EXPECT_EQ(HashCommonString("\xFF"), 0xFFFFFFFFu ^ (0xFu << 28) ^ (0xFu << 4));
}
}
