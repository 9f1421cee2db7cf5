#pragma once

class TMainForm;
class Tdm;

// Makes the postal-code and telephone-number windows the main window's modules.
void installReferenceWindows(TMainForm &main, Tdm &data);
