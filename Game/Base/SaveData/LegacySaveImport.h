#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The import of save values left by an earlier edition of the game. This host never had one, so
// nothing is imported in any run.
class LegacySaveImport : public corvane::Object
{
    CORVANE_CLASS(LegacySaveImport, corvane::Object)

    // True after values were imported during this run.
    static bool get_Imported() { return imported; }

    static inline bool imported = false;
};
