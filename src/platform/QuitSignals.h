#pragma once

// Lets the desktop's requests to end the program (SIGTERM at log-out or shutdown, SIGHUP when
// its terminal goes away, SIGINT for Ctrl+C) quit it as the Quit command does: every window
// closes in order and saves what it keeps, then the run ends. The signal handler only writes a
// byte to a socket; the event loop reads it and asks Quit::Request(0). From then on messages
// go to standard error rather than into boxes that would wait for a click.
namespace QuitSignals {

// Installs the handlers; call once, with the application object made. Answers false when they
// could not be installed (the signals then end the program as before).
bool Install();

} // namespace QuitSignals
