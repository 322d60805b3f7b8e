#pragma once

class EnlightenRuntimeManager;

// Once per frame on the main thread: hands the kit what changed and asks it for one more update
// run. A busy kit skips the frame; nothing here waits for it.
void UpdateRealtimeGI(EnlightenRuntimeManager& manager);
