#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

// A serializable list of texts that hands out one of them at random.
class RandomTextPicker : public corvane::Object
{
    CORVANE_CLASS(RandomTextPicker, corvane::Object)

public:
    static RandomTextPicker* New(corvane::Array<corvane::String*>* options);

    // One of the texts, each as likely; the empty text when there are none.
    corvane::String* Pick();

    corvane::Array<corvane::String*>* options = nullptr;
};
