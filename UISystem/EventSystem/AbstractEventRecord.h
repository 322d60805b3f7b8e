#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The root of the UI event records: only the mark a receiver sets when it consumed the event.
class AbstractEventRecord : public corvane::Object
{
    CORVANE_CLASS(AbstractEventRecord, corvane::Object)

    virtual void Reset() { m_Used = false; }
    virtual void Use() { m_Used = true; }
    virtual bool get_used() { return m_Used; }

    bool m_Used = false;
};
