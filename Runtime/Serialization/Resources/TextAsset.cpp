#include "Runtime/Serialization/Resources/TextAsset.h"

#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// The script field holds bytes rather than text.
constexpr uint32_t kMetaScriptBytes = 0x4000000;
}

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

TextAsset::~TextAsset() = default;

void TextAsset::AwakeFromLoad(int32_t) {}

int32_t TextAsset::GetDynamicClassID() const
{
    return kClassID;
}

bool TextAsset::SetScriptText(const CoreString& text)
{
    m_Script = text;
    return true;
}

bool TextAsset::SetScript(const CoreString& text)
{
    return SetScriptText(text);
}

const CoreString& TextAsset::GetScriptTitle() const
{
    static const CoreString empty;
    return empty;
}

template<class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Script, "m_Script", kMetaHideInEditor | kMetaScriptBytes);
    transfer.Transfer(m_PathName, "m_PathName", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(TextAsset)
