#pragma once

#include "platform/Seam.h"

#include <QString>

class QDialog;
class QWidget;

// Showing a window modally within its parent window, and asking the user to confirm an
// action. The desktop installs the real behaviour at start-up (installDesktopServices); tests
// install their own, which drives the window or answers the question, so that no test ever
// waits in a real modal loop. With nothing installed a modal window is not shown at all (as if
// it were closed at once) and every confirmation answers "Cancel".
struct ShowModal
{
    using Service = Seam<ShowModal, void(QDialog& window, QWidget* parent)>;

    // Shows `window` modally within `parent` (a sheet of a main window: window-modal, centred
    // over it) and returns once it has closed.
    static void Within(QDialog& window, QWidget* parent)
    {
        Service::callOr([](QDialog&, QWidget*) {}, window, parent);
    }
};

struct Confirm
{
    struct Question
    {
        QString message;     // the question, in bold
        QString explanation; // the line below it
        QString action;      // the caption of the action button, the default button
    };
    using Service = Seam<Confirm, bool(const Question& question)>;

    // Answers true when the user chose the action button (or Return), false for "Cancel" (or
    // Escape).
    static bool Ask(const Question& question)
    {
        return Service::callOr([](const Question&) { return false; }, question);
    }
};

// The desktop's way of showing a window modally within its parent: window-modal, centred over
// the parent, with no close button in its title bar (the window's own buttons close it); Return
// presses its default button and Escape its cancel button as QDialog does. Returns once the
// window has closed.
void showModalWithinParent(QDialog& window, QWidget* parent);
