#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Tests/Support/GameFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane
{
class String;
}

namespace GenericsFixtures
{
// Members out of declaration order, so that ascending value order shows.
enum class Fruit : int32_t
{
    Cherry = 2,
    Apple = 0,
    Banana = 1,
};
CORVANE_DECLARE_ENUM(Fruit)

enum class Colour : int32_t
{
    Red = 0,
    Green = 5,
    Blue = 9,
};
CORVANE_DECLARE_ENUM(Colour)

// An object whose text is given, null included.
class Labelled : public corvane::Object
{
    CORVANE_CLASS(Labelled, corvane::Object)
    static Labelled* New(corvane::String* label);
    corvane::String* ToString() { return m_Label; }
    corvane::String* m_Label = nullptr;
};
}

namespace kestrum::test
{
corvane::String* Text(const char* text);
std::string Utf8(corvane::String* text);

// A game fixture that counts the warnings and errors logged since the last call of Mark.
class GenericsTest : public GameFixture
{
protected:
    void SetUp() override;
    void Mark();
    std::vector<std::string> WarningsSinceMark() const;
    std::vector<std::string> ErrorsSinceMark() const;

private:
    size_t m_Mark = 0;
};
}
