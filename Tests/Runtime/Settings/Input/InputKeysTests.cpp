// The key table: every name maps to its number and back, and the numbers without a name.

#include "Runtime/Settings/Input/InputKeys.h"

#include <gtest/gtest.h>

TEST(InputKeys, EveryNamedKeyRoundTripsThroughItsName)
{
    // Counts the names actually tested. Numbers without a name are skipped, so an empty table
    // would pass the loop unnoticed without the total at the end.
    int named = 0;
    for (int32_t key = 0; key < kKeyCount; ++key)
    {
        const CoreString name = KeyToString(key);
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(StringToKey(name), key) << name.c_str();
    }
    // Special keys, printable characters, world keys, keypad, arrows and paging, function keys,
    // modifiers and system keys, mouse buttons and joystick buttons.
    EXPECT_EQ(named, 8 + 63 + 96 + 17 + 9 + 15 + 23 + 7 + 20 + 220);
}

TEST(InputKeys, NamesSitAtTheirNumbers)
{
    // The rows pin the first and last key of several groups, where a shifted table would show, and
    // some gaps and numbers outside the table. Joystick n, button b sits at 350 + 20 * (n - 1) +
    // b, so joystick 11, button 19 gives 350 + 200 + 19 = 569, the last number with a name.
    const struct
    {
        int32_t key;
        const char* name;
    } rows[] = {
        {0, ""},
        {8, "backspace"},
        {33, "!"},
        {37, ""},
        {48, "0"},
        {65, ""},
        {90, ""},
        {91, "["},
        {97, "a"},
        {122, "z"},
        {127, "delete"},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {266, "[.]"},
        {272, "equals"},
        {281, "page down"},
        {282, "f1"},
        {296, "f15"},
        {297, ""},
        {322, "undo"},
        {323, "mouse 0"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {369, "joystick 1 button 19"},
        {370, "joystick 2 button 0"},
        {569, "joystick 11 button 19"},
        {570, ""},
        {-1, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        EXPECT_STREQ(KeyToString(row.key).c_str(), row.name);
    }
}

TEST(InputKeys, UnknownNamesAreNoKey)
{
    // Names are matched with their exact case, so "A" and "Space" fail where "a" and "space"
    // succeed. Others go one past the end of their group, such as "mouse 7" after "mouse 6". The
    // result 0 is the number for no key.
    for (const char* name : {"", "f16", "A", "joystick 12 button 0", "mouse 7", "Space"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(StringToKey(name), 0);
    }
}

TEST(InputKeys, LookupsWorkAgainAfterCleanup)
{
    InitializeKeyNameLookup();
    CleanupKeyNameLookup();
    // After the cleanup a lookup must still succeed without a new call to initialize.
    EXPECT_EQ(StringToKey("space"), 32);
    InitializeKeyNameLookup();
    // Initializing twice in a row must leave the lookup intact.
    InitializeKeyNameLookup();
    EXPECT_EQ(StringToKey("joystick 11 button 19"), 569);
}
