/*
 * Manages what a material's generation data owns: counted references on the linked and package
 * data, and the extracted pixels of its image inputs. CopyFrom and the destructor both go through
 * the two setters, which keeps the reference counts balanced. A copy of an image record carries
 * the texture ID but no pixels.
 */
#include "Runtime/Rendering/Substance/ProceduralMaterialData.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"
#include "Runtime/Rendering/Substance/SubstancePackageData.h"

ProceduralInputImage& ProceduralInputImage::operator=(const ProceduralInputImage& other)
{
    // An equal texture ID keeps the pixels already extracted. Another ID frees them, as they
    // belong to the old texture.
    if (this != &other && textureID != other.textureID)
    {
        FreeImage();
        textureID = other.textureID;
    }
    return *this;
}

ProceduralInputImage::~ProceduralInputImage()
{
    FreeImage();
}

void ProceduralInputImage::FreeImage()
{
    if (image != nullptr)
        KS_DELETE(image, MemoryLabel::Substance);
    // Cleared so that a second call, such as the destructor's, finds nothing to delete.
    image = nullptr;
    kitImage = substance::InputImage{};
}

ProceduralMaterialData::~ProceduralMaterialData()
{
    SetLinkedData(nullptr);
    SetPackageData(nullptr);
}

void ProceduralMaterialData::SetLinkedData(SubstanceLinkedData* data)
{
    // The new reference is taken before the old one is dropped. Setting the pointer already held
    // then goes from one reference to two and back, not through zero.
    if (data != nullptr)
        data->AddReference();
    if (linkedData != nullptr)
        linkedData->Release();
    linkedData = data;
}

void ProceduralMaterialData::SetPackageData(SubstancePackageData* data)
{
    if (data != nullptr)
        data->AddRef();
    if (packageData != nullptr)
        packageData->Release(MemoryLabel::Substance);
    packageData = data;
}

void ProceduralMaterialData::CopyFrom(const ProceduralMaterialData& source)
{
    if (this == &source)
        return;
    ownerID = source.ownerID;
    SetLinkedData(source.linkedData);
    flags = source.flags;
    inputs = source.inputs;
    inputImages = source.inputImages;
    outputs = source.outputs;
    prototypeName = source.prototypeName;
    loadingBehavior = source.loadingBehavior;
    hash = source.hash;
    SetPackageData(source.packageData);
}

void ProceduralMaterialData::SendAllInputsNextTime()
{
    for (SubstanceInput& input : inputs)
        input.flags |= kSubstanceInputSendNextTime;
}

ProceduralMaterialData* ProceduralMaterialData::CreateSnapshot()
{
    return KS_NEW_ALIGNED(ProceduralMaterialData, MemoryLabel::Substance, 16)();
}

void ProceduralMaterialData::DestroySnapshot(ProceduralMaterialData* snapshot)
{
    if (snapshot != nullptr)
        KS_DELETE(snapshot, MemoryLabel::Substance);
}
