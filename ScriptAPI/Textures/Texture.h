#pragma once

#include "ScriptAPI/Objects/Object.h"

namespace KestrumEngine
{
// The twin of any texture.
class Texture : public Object
{
    CORVANE_CLASS(Texture, Object)
};
}
