#pragma once

class MailFetcher;
class TMainForm;
class Tdm;

// Gives the main window its mail check: the mail timer's checks, the status
// texts, the tray's new-mail signal, and the stop and wait at user switch and
// exit. The check is returned for the mail window's check and stop buttons.
MailFetcher *installMailFetch(TMainForm &main, Tdm &data);
