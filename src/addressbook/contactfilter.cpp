/*
 * Switches the table's filter off, sets the new condition and binds, then switches it on only when
 * the condition is non-empty.
 */
#include "contactfilter.h"

#include "storage/tgntbl.h"

void applyFilter(TGnTbl &contacts, const ContactFilter &filter)
{
    contacts.setFiltered(false);
    contacts.setFilter(filter.condition, filter.binds);
    contacts.setFiltered(!filter.isEmpty());
}
