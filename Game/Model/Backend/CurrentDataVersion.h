#pragma once

#include "Game/Base/SaveData/SaveData.h"
#include "Platform/Corvane/DeclarationKit.h"

class DataVersion;

// The version of the save data this build writes: the target of the upgrade at start-up.
class CurrentDataVersion : public corvane::Object
{
    CORVANE_CLASS(CurrentDataVersion, corvane::Object)

    // Made once from kVersionText.
    static DataVersion* get_Version();

    static constexpr const char* kVersionText = SaveData::kCurrentVersion;
    static inline DataVersion* s_Version = nullptr;
};
