#include "Runtime/Physics/Collider.h"

Collider::Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

Collider::~Collider() = default;
