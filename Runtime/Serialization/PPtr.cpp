/*
 * Formats the reference type's name and points at the shared common string when there is one,
 * otherwise at the object's own buffer.
 */
#include "Runtime/Serialization/PPtr.h"

#include "Runtime/Serialization/CommonStringTable.h"

#include <cstdio>

PPtrTypeName::PPtrTypeName(const char* className)
{
    snprintf(m_Buffer, sizeof(m_Buffer), "PPtr<%s>", className != nullptr ? className : "");
    const char* common = FindCommonString(m_Buffer);
    m_Text = common != nullptr ? common : m_Buffer;
}
