#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"

// Builds a text's mesh for the MeshRenderer of its game object (which it requires). The text
// generation itself comes with the text mesh's own settings; until then it holds the text.
class TextMesh : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 102;
    static constexpr char kClassName[] = "TextMesh";

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    int32_t GetDynamicClassID() const override;

    const CoreString& GetText() const { return m_Text; }
    // Stores a text that differs from the current one (in length or bytes); false for an equal
    // text, which changes nothing.
    bool SetText(const CoreString& text);

private:
    CoreString m_Text;
};
