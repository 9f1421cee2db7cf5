#pragma once

class TGnTbl;

// Reordering a contact field list (`AddrFld` or `UAddrFld`), which is ordered by
// `FldNo`. The moves assume numbers 1..n; renumbering restores them.

// Swaps the current row with the one before it; the row stays current. Nothing
// happens (false) for a number below 2 or the first row. Posted, not saved.
bool moveFieldUp(TGnTbl &list);
// Swaps the current row with the one after it; the row stays current. Nothing
// happens (false) for a number at or above the row count or the last row.
bool moveFieldDown(TGnTbl &list);
// Numbers the rows 1..n in their current order and saves the list.
bool renumberFields(TGnTbl &list);
