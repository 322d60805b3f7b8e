#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"

// Builds a text's mesh for the MeshRenderer of its game object (which it requires). The text
// generation itself comes with the text mesh's own settings; until then it holds none.
class TextMesh : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 102;
    static constexpr char kClassName[] = "TextMesh";

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    int32_t GetDynamicClassID() const override;
};
