#include "Game/Base/SaveData/LegacySaveImport.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(LegacySaveImport, GameAssembly, "", "LegacySaveImport",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(imported, corvane::kFieldPrivate), CORVANE_METHOD(get_Imported))
