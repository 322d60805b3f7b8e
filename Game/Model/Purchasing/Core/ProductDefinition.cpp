/*
 * Describes a product by two ids and a kind, with identity resting on the game's id alone. Equals
 * and GetHashCode must keep using that same field, or hashed collections would stop finding equal
 * definitions.
 */
#include "Game/Model/Purchasing/Core/ProductDefinition.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

ProductDefinition* ProductDefinition::New(corvane::String* id, corvane::String* storeSpecificId, ProductKind type)
{
    auto* made = static_cast<ProductDefinition*>(corvane::NewObject(corvane::ClassOf<ProductDefinition>()));
    made->m_Id = id;
    made->m_StoreSpecificId = storeSpecificId;
    made->m_Type = type;
    return made;
}

ProductDefinition* ProductDefinition::New(corvane::String* id, ProductKind type)
{
    // One text serves as both ids, but they are separate fields, so set_id later leaves the
    // store-specific id as it was.
    return New(id, id, type);
}

bool ProductDefinition::Equals(corvane::Object* other)
{
    auto* definition = KestrumEngine::SoftCast<ProductDefinition>(other);
    // An object of another class, or null, is unequal. Ordinal comparison is case-sensitive:
    // "gems" and "Gems" are two products.
    return definition != nullptr && corvane::String::Equals(m_Id, definition->m_Id, corvane::StringComparison::Ordinal);
}

int32_t ProductDefinition::GetHashCode()
{
    // Changing the id of a definition already in a hashed set leaves it filed under the old hash.
    return corvane::Required(m_Id).GetHashCode();
}

CORVANE_DEFINE_CLASS(ProductDefinition, GameAssembly, "", "ProductDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(m_Id, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_StoreSpecificId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Type, corvane::kFieldPrivate), CORVANE_METHOD(get_id),
                     CORVANE_METHOD(get_storeSpecificId), CORVANE_METHOD(get_type))
