#pragma once

// Whether the application can open the URL (UTF-8 text): non-zero only for a well-formed absolute
// URL whose scheme the shell's opener takes. Opens nothing.
extern "C" int NativeCanOpenUrl(const char* url);
