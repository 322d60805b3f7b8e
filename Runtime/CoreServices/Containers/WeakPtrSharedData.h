#pragma once

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

// The reference-counted record that the weak pointers to one object share. Each weak-pointer kind
// derives a record that adds the target pointer: the target creates the record (count 1, with its
// memory label), clears the pointer when it dies and releases its reference; each weak pointer
// holds one reference. The record is freed with its own label when the last reference goes.
class WeakPtrSharedData : public ThreadSharedObject
{
public:
    explicit WeakPtrSharedData(MemoryLabel label) : m_Label(label) {}
    ~WeakPtrSharedData() override {}

    void Release() { ThreadSharedObject::Release(m_Label); }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
