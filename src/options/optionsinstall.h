#pragma once

class TMainForm;
class Tdm;

// Makes Manage → Options open the options window.
void installOptions(TMainForm &main, Tdm &data);
