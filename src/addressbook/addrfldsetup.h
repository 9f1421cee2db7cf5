#pragma once

class Tdm;

// The contact field lists and the contact table of the logged-in user. The
// shell calls CreateAddrBookFromUAddrFld after every login and switch of user.

// Selects the entries of the template (`AddrFld`) and of the user's list
// (`UAddrFld`) for the current language and opens both; a user whose list is
// empty receives a copy of the template. The user's list is ordered by number
// and its `Name` and `type` refuse typed text. False when a list cannot be
// opened (the store has told the user why) or no user archive is selected.
bool SetAddrFld(Tdm &data);

// Rebuilds the fields of the contact table from the user's list and opens it.
// The user archive must already point at the user, and the previous user's
// tables must be closed: an open contact table is refused rather than written
// into another user's archive. A table already stored keeps its own fields.
// False when the table could not be opened (no usable row, unreadable archive).
bool CreateAddrBookFromUAddrFld(Tdm &data);
