#pragma once

#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
// Runs a finaliser's own release, then the root finaliser; an exception from the release is raised
// again once the root finaliser has run, so the release can never skip it.
template<class Release>
void FinalizeThenBase(corvane::Object& object, Release release)
{
    try
    {
        release();
    }
    catch (...)
    {
        object.corvane::Object::Finalize();
        throw;
    }
    object.corvane::Object::Finalize();
}
}
