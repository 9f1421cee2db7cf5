#pragma once

class TMainForm;
class Tdm;

// Makes the stock window the main window's module for the portfolio book.
void installStockWindows(TMainForm &main, Tdm &data);
