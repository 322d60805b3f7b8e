#pragma once

// Frees the input event records script events still own, for the GUI module's close: the script
// layer's master event lives as long as the process and its finaliser never runs. A script event
// whose record went this way reads as having none.
void ReleaseScriptEventRecords();
