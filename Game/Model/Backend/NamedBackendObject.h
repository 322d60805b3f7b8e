#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// A back-end object known by a name; its text form is the name, which logs show.
class NamedBackendObject : public corvane::Object
{
    CORVANE_CLASS(NamedBackendObject, corvane::Object)

    static NamedBackendObject* New(corvane::String* name);
    corvane::String* get_Name() { return name; }
    corvane::String* ToString() { return name; }

    corvane::String* name = nullptr;
};
