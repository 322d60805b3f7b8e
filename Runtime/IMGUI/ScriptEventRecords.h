#pragma once

struct InputEvent;

// The input event records script events own, so a pointer handed back from script is checked
// before use. Main thread only, like every GUI call.
InputEvent* NewScriptEventRecord(int displayIndex);
bool IsScriptEventRecord(const InputEvent* record);
// Frees a record of the list; one already released is left alone.
void DeleteScriptEventRecord(InputEvent* record);
// Frees every record still owned, for the GUI module's close: the script layer's master event
// lives as long as the process and its finaliser never runs. A script event whose record went
// this way reads as having none.
void ReleaseScriptEventRecords();
