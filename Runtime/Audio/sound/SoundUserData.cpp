/*
 * Hashes a type's name, without its terminating null, into the tag that typed reads compare.
 */
#include "Runtime/Audio/sound/SoundUserData.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"

#include <cstring>

uint32_t SoundUserDataGeneric::TagOfTypeName(const char* typeName)
{
    return Crc32Finish(Crc32Update(Crc32Init(), typeName, std::strlen(typeName)));
}
