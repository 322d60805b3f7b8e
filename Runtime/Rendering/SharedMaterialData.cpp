/*
 * Copies every field but default-builds the shared base, so holders of the original don't count
 * towards the copy; new fields must be added here.
 */
#include "Runtime/Rendering/SharedMaterialData.h"

SharedMaterialData::SharedMaterialData(const SharedMaterialData& other)
    : ThreadSharedObject(),
      shader(other.shader),
      properties(other.properties, MemoryLabel::Material),
      keywordMask(other.keywordMask),
      shadowCasterHash(other.shadowCasterHash),
      stateKey(other.stateKey),
      propertiesChanged(other.propertiesChanged),
      propertiesBuilt(other.propertiesBuilt),
      stateKeyDirty(other.stateKeyDirty)
{
}
