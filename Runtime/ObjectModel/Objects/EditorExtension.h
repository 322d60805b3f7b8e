#pragma once

#include "Runtime/ObjectModel/Objects/Object.h"

// The base of named objects, game objects and components; adds nothing to Object.
class EditorExtension : public Object
{
public:
    typedef Object Super;
    static constexpr int32_t kClassID = 18;
    static constexpr char kClassName[] = "EditorExtension";

    EditorExtension(MemoryLabel label, ObjectCreationMode mode);
    ~EditorExtension() override;

    int32_t GetDynamicClassID() const override;
};
