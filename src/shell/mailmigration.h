#pragma once

class Tdm;

// Moves the rows of the earlier mail list into the current one. The earlier
// list is emptied only when every row arrived; otherwise both stay as they
// were in the archive, to be tried again at the next start.
// Returns the number of rows moved.
int migrateOldMailList(Tdm &data);
