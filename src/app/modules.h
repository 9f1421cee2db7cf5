#pragma once

class TMainForm;
class Tdm;

// Hands the main window each subsystem's windows, tray commands and timer hooks.
void installModules(TMainForm &main, Tdm &data);
