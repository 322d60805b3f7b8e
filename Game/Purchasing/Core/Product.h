#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// A product of the store, named by its store-independent id.
class Product : public corvane::Object
{
    CORVANE_CLASS(Product, corvane::Object)

    corvane::String* get_Id() { return m_Id; }

    corvane::String* m_Id = nullptr;
};
