#pragma once

// A structure with a field of every kind the transfers handle (basic values of each width, bools,
// texts, vectors of values, arrays of bools, vectors of texts and of vectors, maps, nested structures with
// alignment, references), for the readers' fuzz targets. The engine's own classes hold few
// containers yet; this one holds them all.

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <map>
#include <vector>

namespace kestrum::fuzz
{
struct FieldKindsEntry
{
    bool enabled = true;
    int16_t weight = 3;
    CoreString label;
    std::vector<uint8_t> bytes;

    static const char* GetTypeString() { return "FieldKindsEntry"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(weight, "m_Weight");
        transfer.Transfer(label, "m_Label");
        transfer.Transfer(bytes, "m_Bytes");
    }
};

struct FieldKinds
{
    bool flag = true;
    int8_t tiny = -5;
    uint8_t small = 200;
    int16_t shortValue = -300;
    uint16_t unsignedShort = 60000;
    int32_t number = -70000;
    uint32_t unsignedNumber = 4000000000u;
    int64_t wide = -5000000000ll;
    uint64_t unsignedWide = 10000000000ull;
    float single = 1.5f;
    double precise = -2.25;
    CoreString text;
    std::vector<int16_t> shorts;
    std::vector<std::vector<int16_t>> rows;
    dynamic_array<bool> flags{MemoryLabel::DynamicArray};
    std::vector<CoreString> names;
    std::map<int32_t, CoreString> byID;
    std::vector<FieldKindsEntry> entries;
    PPtr<Object> reference;

    // Every field holds something, so that the seeds reach every reading path.
    static FieldKinds Filled()
    {
        FieldKinds kinds;
        kinds.text = "field kinds";
        kinds.shorts = {1, -2, 3};
        kinds.rows = {{1, 2}, {}, {3, 4, 5}};
        const bool flags[] = {false, true};
        kinds.flags.assign(flags, flags + 2);
        kinds.names = {CoreString("a"), CoreString("bc")};
        kinds.byID = {{1, CoreString("one")}, {-2, CoreString("minus two")}};
        kinds.entries.resize(2);
        kinds.entries[1].label = "second";
        kinds.entries[1].bytes = {7, 8, 9};
        return kinds;
    }

    static const char* GetTypeString() { return "FieldKinds"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(flag, "m_Flag");
        transfer.Transfer(tiny, "m_Tiny");
        transfer.Transfer(small, "m_Small");
        transfer.Align();
        transfer.Transfer(shortValue, "m_Short");
        transfer.Transfer(unsignedShort, "m_UnsignedShort");
        transfer.Transfer(number, "m_Number");
        transfer.Transfer(unsignedNumber, "m_UnsignedNumber");
        transfer.Transfer(wide, "m_Wide");
        transfer.Transfer(unsignedWide, "m_UnsignedWide");
        transfer.Transfer(single, "m_Single");
        transfer.Transfer(precise, "m_Precise");
        transfer.Transfer(text, "m_Text");
        transfer.Transfer(shorts, "m_Shorts");
        transfer.Transfer(rows, "m_Rows");
        transfer.Transfer(flags, "m_Flags");
        transfer.Transfer(names, "m_Names");
        transfer.Transfer(byID, "m_ByID");
        transfer.Transfer(entries, "m_Entries");
        transfer.Transfer(reference, "m_Reference");
    }
};
}
