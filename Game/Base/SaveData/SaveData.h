#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// The save-data layer's own facts: the version of the data this build writes.
class SaveData : public corvane::Object
{
    CORVANE_CLASS(SaveData, corvane::Object)

    static corvane::String* get_CurrentVersion();

    static constexpr char kCurrentVersion[] = "1.0";
};
