#pragma once

class TMainForm;
class Tdm;

// Makes the account book the main window's module for income and expenses.
void installAccountBook(TMainForm &main, Tdm &data);
