#pragma once

#include "mailwindow/mailcomposer.h"

class TMainForm;
class Tdm;

// Gives the main window its mail window. The mail check must be installed
// first (its Recv and Stop buttons use it); `composer` is the compose work's
// way in, none leaving Send, Write, Reply and Forward disabled.
void installMailWindow(TMainForm &main, Tdm &data, MailComposer composer = {});
