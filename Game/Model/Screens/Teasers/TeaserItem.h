#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>

// The features a teaser slot may advertise.
enum class TeaserKind : int32_t
{
    Collection = 0,
    TimeWarp = 1,
    Offer = 2,
    Quest = 3,
    Boost = 4,
};
CORVANE_DECLARE_ENUM(TeaserKind)

// The teaser of one feature: whether it can be shown now, and what its view shows.
class TeaserItem : public corvane::Object
{
    CORVANE_CLASS(TeaserItem, corvane::Object)

public:
    int32_t get_Kind() { return kind; }
    void set_Kind(int32_t value) { kind = value; }
    virtual bool IsAvailable() { return false; }
    // What the item's view shows; none.
    virtual corvane::Object* SecondQuery() { return nullptr; }

    int32_t kind = 0;
};

// The item of a kind that no feature registered: it is never available.
class DefaultTeaserItem : public TeaserItem
{
    CORVANE_CLASS(DefaultTeaserItem, TeaserItem)

public:
    static DefaultTeaserItem* New(int32_t kind);
};
