#pragma once

// Installs the real desktop behind every seam of the platform layer: message boxes, the beep,
// the keyboard state, quitting, web pages and file dialogs. Called once at start-up, after the
// application object exists.
void installDesktopServices();
