#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Physics2D/Collider2D.h"

// A box in the game object's local space, centred at the offset: one polygon fixture. Serialized
// (version 2): the collider part, then "m_Size"; data of version 1 or older kept the offset as
// "m_Center".
class BoxCollider2D : public Collider2D
{
public:
    typedef Collider2D Super;
    static constexpr int32_t kClassID = 61;
    static constexpr char kClassName[] = "BoxCollider2D";
    static constexpr float kMinimumSize = 1e-4f;

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);
    ~BoxCollider2D() override;

    // Each size component at least 1e-4; a size that is not finite becomes (1, 1).
    void CheckConsistency() override;
    void Reset() override;
    // A box added from code takes the size and centre of its game object's renderer.
    void ResetWithContext() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    const Vector2f& GetSize() const { return m_Size; }
    // Beneath a change of at most 1e-5 in length nothing is rebuilt.
    void SetSize(const Vector2f& size);

protected:
    void CreateFixtures(Rigidbody2D* ignored) override;

private:
    Vector2f m_Size;
};
