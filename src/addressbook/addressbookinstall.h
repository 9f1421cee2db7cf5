#pragma once

class TMainForm;
class Tdm;

// Makes the address book the main window's module for contacts, with the
// main window's tone player behind its beep.
void installAddressBook(TMainForm &main, Tdm &data);
