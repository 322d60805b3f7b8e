/*
 * Compares InterfaceCast with dynamic_cast for four related types, two of which implement
 * IModifier, over three rounds in the same order. The two results must be the same pointer, null
 * included, and a null input must give null.
 */
#include "UISystem/Graphics/InterfaceCast.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Part
{
    virtual ~Part() = default;
    int partData = 1;
};

struct IModifier
{
    virtual int Modify() = 0;

protected:
    // Protected and non-virtual, so no outside code can delete a part through an IModifier
    // pointer.
    ~IModifier() = default;
};

struct Plain : Part
{
};

// The interface after another base, so that the cast moves the pointer.
struct Padding
{
    virtual ~Padding() = default;
    double padding = 0.0;
};

struct Modifying : Part, Padding, IModifier
{
    int Modify() override { return 7; }
};

struct DerivedModifying : Modifying
{
    int Modify() override { return 8; }
};

struct DerivedPlain : Plain
{
};
}

TEST(InterfaceCastTest, AnswersAsTheCastDoesWhateverTypesWereAskedBefore)
{
    Plain plain;
    Modifying modifying;
    DerivedModifying derivedModifying;
    DerivedPlain derivedPlain;
    Part* const parts[] = {&plain, &modifying, &derivedPlain, &derivedModifying};
    // Each type asked again after the others, so a remembered answer meets every order.
    for (int round = 0; round < 3; ++round)
    {
        for (Part* part : parts)
        {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + typeid(*part).name());
            IModifier* cast = InterfaceCast<IModifier>(part);
            EXPECT_EQ(cast, dynamic_cast<IModifier*>(part));
            // Plain and DerivedPlain cast to null and skip this. Modifying answers 7 and the
            // override in DerivedModifying 8.
            if (cast != nullptr)
                EXPECT_EQ(cast->Modify(), part == &modifying ? 7 : 8);
        }
    }
    EXPECT_EQ(InterfaceCast<IModifier>(static_cast<Part*>(nullptr)), nullptr);
}
