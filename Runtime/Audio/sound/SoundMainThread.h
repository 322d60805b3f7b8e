#pragma once

// The sound layer is used on the main thread only. On another thread this logs
// "Function <signature> may only be called from main thread!" and stops the program: such a call
// is a programming error that would race with the manager's lists.
void AssertIsMainThread(const char* signature);
