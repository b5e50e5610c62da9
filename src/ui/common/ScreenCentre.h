#pragma once

class QWidget;

// Where a window stands on the screen.

// Puts a window in the middle of the primary screen.
void CentreOnScreen(QWidget& window);

// Gives a window the whole of its screen's available area, its frame included: maximised where
// a window manager maximises windows, and placed from the screen's geometry where none does (a
// bare X server, the offscreen platform), which a maximised state alone would leave at the
// window's own size. Called when the window is shown, once its frame is known.
void FillScreen(QWidget& window);
