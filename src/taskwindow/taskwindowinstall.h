#pragma once

class TMainForm;
class Tdm;

// Makes the calendar window the main window's module for tasks, with the task
// editor behind its new and modify commands.
void installTaskWindow(TMainForm &main, Tdm &data);
