#include "Runtime/TextRendering/TextMesh.h"

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh() = default;

int32_t TextMesh::GetDynamicClassID() const
{
    return kClassID;
}

bool TextMesh::SetText(const CoreString& text)
{
    if (text == m_Text)
        return false;
    m_Text = text;
    return true;
}
