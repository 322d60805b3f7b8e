#pragma once

#include "Game/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"

// Whether the first-run grant has been given, kept in the progress store.
class FirstRunState : public corvane::Object
{
    CORVANE_CLASS(FirstRunState, corvane::Object)

    static FirstRunState* New(bool granted);
    static auto PersistedFields() { return std::tuple{Persist("granted", &FirstRunState::granted)}; }

    static constexpr char kKey[] = "firstRunState";

    bool granted = false;
};
