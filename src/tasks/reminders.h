#pragma once

class TMainForm;
class Tdm;

// Hooks the reminder pass into the main window's task timer and adds the tray
// commands of the calendar: a new appointment (pmAddCalc) and the reminder window
// (pmPrompt). Everything lives as long as the main window.
void installReminders(TMainForm &main, Tdm &data);
