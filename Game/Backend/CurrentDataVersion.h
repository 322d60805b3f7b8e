#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class DataVersion;

// The version of the save data this build writes: the target of the upgrade at start-up.
class CurrentDataVersion : public corvane::Object
{
    CORVANE_CLASS(CurrentDataVersion, corvane::Object)

    // Made once from kVersionText.
    static DataVersion* get_Version();

    static constexpr char kVersionText[] = "1.0";
    static inline DataVersion* s_Version = nullptr;
};
