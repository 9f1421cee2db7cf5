#pragma once

class TMainForm;
class Tdm;

// Makes the notebook window the main window's module for notes, its texts in
// the logged-in user's note archives.
void installNotebook(TMainForm &main, Tdm &data);
