/*
 * Makes the save-data version object on the first call and hands out that same object on later
 * ones, so that callers share a single instance.
 */
#include "Game/Model/Backend/CurrentDataVersion.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DataVersion.h"
#include "Platform/Corvane/String.h"

DataVersion* CurrentDataVersion::get_Version()
{
    if (s_Version == nullptr)
        s_Version = DataVersion::New(corvane::String::New(kVersionText));
    // Shared, not copied: a change made through this pointer shows everywhere.
    return s_Version;
}

CORVANE_DEFINE_CLASS(CurrentDataVersion, GameAssembly, "", "CurrentDataVersion",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Version, corvane::kFieldPrivate), CORVANE_METHOD(get_Version))
