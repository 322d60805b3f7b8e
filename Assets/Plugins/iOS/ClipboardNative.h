#pragma once

// A newly allocated (malloc), NUL-terminated UTF-8 copy of the clipboard's text; the empty text when
// there is none (null only when memory runs out). The caller frees it with free().
extern "C" char* CopyClipboardText();
