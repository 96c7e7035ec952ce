#pragma once

#include "controls/KXCalendarControl.h"

#include <QColor>
#include <QRect>

// A calendar placed as the program's windows place it: light grey (234) background, the small
// system font throughout, title, arrows and day bar shown, opened.
inline KXCalendarControl* placeCalendar(QWidget* parent, const QRect& where)
{
    auto* cal = new KXCalendarControl(parent);
    cal->setGeometry(where);
    cal->setBackgroundColor(QColor(234, 234, 234));
    cal->setTitleFont(QStringLiteral("SmallSystem"));
    cal->setDayBarFont(QStringLiteral("SmallSystem"));
    cal->setTextFont(QStringLiteral("SmallSystem"));
    cal->setTitleVisible(true);
    cal->setNavigationBarVisible(true);
    cal->setDayBarVisible(true);
    cal->open();
    return cal;
}
