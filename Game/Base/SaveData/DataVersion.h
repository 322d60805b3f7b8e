#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

// A dotted version number of save data ("1.2.5"), most significant part first. The zero version,
// the value of an empty stamp, holds the shared zero parts; "0" parses to equal parts but is not
// the zero version.
class DataVersion : public corvane::Object
{
    CORVANE_CLASS(DataVersion, corvane::Object)

    // Null text counts as empty.
    static DataVersion* New(corvane::String* text);
    // Null parts give the zero version; a negative part raises ArgumentOutOfRangeException.
    static DataVersion* FromParts(corvane::Array<int32_t>* parts);
    // One part per piece between dots; a piece that is no int32, or a negative one, gives 0. An
    // empty first piece gives the zero version.
    void Parse(corvane::String* text);
    corvane::String* ToString();
    bool Equals(corvane::Object* other) override;
    int32_t GetHashCode() override;
    // 1, 0 or -1; null is smaller than any version. Trailing parts that are 0 compare equal to
    // missing ones, so 1.0.0 equals 1; parts are never negative, so the order is a total one. Anything but a version raises InvalidCastException.
    int32_t CompareTo(corvane::Object* other);
    static int32_t Compare(corvane::String* first, corvane::String* second);
    bool IsZero();

    corvane::Array<int32_t>* m_Parts = nullptr;
    static corvane::Array<int32_t>* ZeroParts();
    static inline corvane::Array<int32_t>* s_ZeroParts = nullptr;
};

// The game's reported client version is the same dotted version.
using ClientVersion = DataVersion;

// One step of a save-data upgrade, written by game code: it brings the data to its version.
class DataUpgradeStep : public corvane::Object
{
    CORVANE_CLASS(DataUpgradeStep, corvane::Object)

    virtual DataVersion* get_Version() = 0;
    virtual void Apply(DataVersion* target) = 0;
};
