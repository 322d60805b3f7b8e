/*
 * Registers the product class, whose id is read through get_Id.
 */
#include "Game/Purchasing/Core/Product.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(Product, GameAssembly, "", "Product", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Id, corvane::kFieldPrivate), CORVANE_METHOD(get_Id))
