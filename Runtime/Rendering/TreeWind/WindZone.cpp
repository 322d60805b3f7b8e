/*
 * Keeps each wind zone in one process-wide list from constructor to destructor, so the wind sums
 * can walk the zones that exist.
 */
#include "Runtime/Rendering/TreeWind/WindZone.h"

WindZone::WindZone(Kestrum::GameObject& gameObject, Mode mode, float radius, float strength)
    : m_Node(this),
      m_GameObject(gameObject),
      m_Mode(mode),
      m_Radius(radius),
      m_Strength(strength)
{
    GetWindZoneList().push_back(m_Node);
}

WindZone::~WindZone()
{
    m_Node.RemoveFromList();
}

List<WindZone>& GetWindZoneList()
{
    static List<WindZone> s_WindZones;
    return s_WindZones;
}
