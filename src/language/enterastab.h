#pragma once

class QWidget;

// Enter in `window` moves the focus to the next control, as Tab does; on a
// push button it still presses the button.
void installEnterAsTab(QWidget *window);
