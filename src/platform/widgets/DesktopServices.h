#pragma once

// Installs the real desktop behind every seam of the platform layer: message boxes, the beep,
// the keyboard state, quitting, web pages and file dialogs. Called once at start-up, after the
// application object exists.
void installDesktopServices();

// The desktop's quit: closes every window (each saves what it keeps as it closes), then leaves
// the event loop with the exit code once control returns to it. Installed behind Quit.
void quitApplication(int exitCode);
