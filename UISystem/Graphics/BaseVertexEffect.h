#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The base older vertex effects derived from, kept so that data naming it still loads; mesh
// effects derive from BaseMeshEffect.
class BaseVertexEffect : public corvane::Object
{
    CORVANE_CLASS(BaseVertexEffect, corvane::Object)
};
