#include "Runtime/Settings/Input/InputKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Room for the longest name any of the formats below could print.
constexpr size_t kMaxKeyNameLength = 40;

struct KeyNameTable
{
    char names[kKeyCount][kMaxKeyNameLength];
};

struct NamedKey
{
    int32_t key;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {8, "backspace"},      {9, "tab"},           {12, "clear"},        {13, "return"},      {19, "pause"},
    {27, "escape"},        {32, "space"},        {127, "delete"},      {266, "[.]"},        {267, "[/]"},
    {268, "[*]"},          {269, "[-]"},         {270, "[+]"},         {271, "enter"},      {272, "equals"},
    {273, "up"},           {274, "down"},        {275, "right"},       {276, "left"},       {277, "insert"},
    {278, "home"},         {279, "end"},         {280, "page up"},     {281, "page down"},  {300, "numlock"},
    {301, "caps lock"},    {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"},
    {306, "left ctrl"},    {307, "right alt"},   {308, "left alt"},    {309, "right cmd"},  {310, "left cmd"},
    {311, "left super"},   {312, "right super"}, {313, "alt gr"},      {314, "compose"},    {315, "help"},
    {316, "print screen"}, {317, "sys req"},     {318, "break"},       {319, "menu"},       {320, "power"},
    {321, "euro"},         {322, "undo"},
};

KeyNameTable BuildKeyNameTable()
{
    KeyNameTable table = {};
    const auto name = [&table](int32_t key, const char* format, int value) {
        snprintf(table.names[key], kMaxKeyNameLength, format, value);
    };
    for (const NamedKey& named : kNamedKeys)
        snprintf(table.names[named.key], kMaxKeyNameLength, "%s", named.name);
    // Printable ASCII keys are named by their character; '%' and the upper-case letters have no key.
    for (int32_t key = 33; key <= 122; ++key)
    {
        if (key == 37 || (key >= 65 && key <= 90))
            continue;
        table.names[key][0] = static_cast<char>(key);
    }
    for (int32_t i = 0; i < 96; ++i)
        name(160 + i, "world %d", i);
    for (int32_t i = 0; i < 10; ++i)
        name(256 + i, "[%d]", i);
    for (int32_t i = 1; i <= 15; ++i)
        name(281 + i, "f%d", i);
    for (int32_t i = 0; i < 7; ++i)
        name(kFirstMouseButtonKey + i, "mouse %d", i);
    for (int32_t i = 0; i < 20; ++i)
        name(330 + i, "joystick button %d", i);
    for (int32_t joystick = 1; joystick <= 11; ++joystick)
    {
        for (int32_t button = 0; button < 20; ++button)
        {
            snprintf(table.names[350 + (joystick - 1) * 20 + button], kMaxKeyNameLength, "joystick %d button %d",
                     joystick, button);
        }
    }
    return table;
}

const KeyNameTable& GetKeyNameTable()
{
    static const KeyNameTable s_Table = BuildKeyNameTable();
    return s_Table;
}

// The named keys sorted by name, for lookups by halving. Main thread only.
struct KeyNameLookup
{
    int16_t keys[kKeyCount];
    int32_t count;
    bool built;
};
KeyNameLookup s_Lookup = {};

bool NameLess(int16_t a, const char* b)
{
    return strcmp(GetKeyName(a), b) < 0;
}
}

const char* GetKeyName(int32_t key)
{
    if (key < 0 || key >= kKeyCount)
        return "";
    return GetKeyNameTable().names[key];
}

CoreString KeyToString(int32_t key)
{
    return CoreString(GetKeyName(key));
}

void InitializeKeyNameLookup()
{
    if (s_Lookup.built)
        return;
    s_Lookup.count = 0;
    for (int32_t key = 1; key < kKeyCount; ++key)
    {
        if (GetKeyName(key)[0] != '\0')
            s_Lookup.keys[s_Lookup.count++] = static_cast<int16_t>(key);
    }
    std::sort(s_Lookup.keys, s_Lookup.keys + s_Lookup.count,
              [](int16_t a, int16_t b) { return strcmp(GetKeyName(a), GetKeyName(b)) < 0; });
    s_Lookup.built = true;
}

void CleanupKeyNameLookup()
{
    s_Lookup.built = false;
    s_Lookup.count = 0;
}

int32_t StringToKey(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    InitializeKeyNameLookup();
    const int16_t* end = s_Lookup.keys + s_Lookup.count;
    const int16_t* found = std::lower_bound(static_cast<const int16_t*>(s_Lookup.keys), end, name, NameLess);
    if (found == end || strcmp(GetKeyName(*found), name) != 0)
        return 0;
    return *found;
}
