/*
 * Hands the constant data version to callers as a corvane string and registers the class with the
 * game assembly.
 */
#include "Game/Base/SaveData/SaveData.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

corvane::String* SaveData::get_CurrentVersion()
{
    return corvane::String::New(kCurrentVersion);
}

CORVANE_DEFINE_CLASS(SaveData, GameAssembly, "", "SaveData", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(get_CurrentVersion))
