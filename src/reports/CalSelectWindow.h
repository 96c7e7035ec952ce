#pragma once

#include "platform/Date.h"

#include <QDialog>
#include <QPoint>
#include <memory>

class KXCalendarControl;

// The date picker: a 150 × 150 window without a title bar that holds one month calendar. Its
// opener hands it a date (`Selection`) and the place of its top-left corner on the screen,
// then shows it modally. The calendar shows the month of that date; a click on a day writes
// that day into the very date object the opener holds and closes the window; Escape closes
// it with the date unchanged. Moving to another month with the calendar's arrows changes
// nothing.
class CalSelectWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSide = 150;

    explicit CalSelectWindow(QWidget* parent = nullptr);
    ~CalSelectWindow() override;

    // The date whose month is shown, and into which a picked day is written. Set it before
    // the window is shown; the window never replaces the object, it changes its value.
    std::shared_ptr<Date> Selection;

    // Where the window's top-left corner goes on the screen when it is shown. The window is
    // moved left or up, as far as needed, to keep it within the first screen's free area.
    void setPlace(QPoint topLeft) { mPlace = topLeft; }
    QPoint place() const { return mPlace; }

    KXCalendarControl* SelDate() const { return mSelDate; }

protected:
    // Each time the window becomes the active window: it keeps itself on the first screen and
    // shows the month of `Selection`.
    void Event_Activate();
    // A day was clicked: `Selection` takes it and the window closes.
    void SelDate_Changed();

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    KXCalendarControl* mSelDate = nullptr;
    QPoint mPlace;
};
