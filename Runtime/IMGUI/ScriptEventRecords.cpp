/*
 * Keeps a process-wide list of the event records made for script, which serves as the proof that a
 * pointer is still live. Creation adds to the list, and deletion or the bulk release takes out
 * whatever it frees.
 */
#include "Runtime/IMGUI/ScriptEventRecords.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/InputEvent.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<InputEvent*>& LiveRecords()
{
    static std::vector<InputEvent*> records;
    return records;
}
}

InputEvent* NewScriptEventRecord(int displayIndex)
{
    InputEvent* record = KS_NEW(InputEvent, MemoryLabel::Input)();
    record->Init(displayIndex);
    LiveRecords().push_back(record);
    return record;
}

// Compares addresses without reading through the pointer, so null or an already freed record
// simply answers false.
bool IsScriptEventRecord(const InputEvent* record)
{
    const std::vector<InputEvent*>& records = LiveRecords();
    return std::find(records.begin(), records.end(), record) != records.end();
}

void DeleteScriptEventRecord(InputEvent* record)
{
    std::vector<InputEvent*>& records = LiveRecords();
    auto found = std::find(records.begin(), records.end(), record);
    if (found == records.end())
        return;
    records.erase(found);
    KS_DELETE(record, MemoryLabel::Input);
}

void ReleaseScriptEventRecords()
{
    std::vector<InputEvent*>& records = LiveRecords();
    for (InputEvent* record : records)
        KS_DELETE(record, MemoryLabel::Input);
    // Emptied so that a later delete of a released record finds nothing and returns.
    records.clear();
}
