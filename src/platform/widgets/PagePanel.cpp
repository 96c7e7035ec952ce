/*
 * Makes a stacked widget with a fixed number of empty pages and keeps every page sized to the
 * panel.
 */
#include "PagePanel.h"

PagePanel::PagePanel(int pages, QWidget* parent) : QStackedWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    for (int i = 0; i < pages; ++i) {
        addWidget(new QWidget(this));
    }
    setCurrentIndex(0);
    // Connected after page 0 is shown, so building the panel raises no Change.
    connect(this, &QStackedWidget::currentChanged, this, &PagePanel::Change);
}

void PagePanel::resizeEvent(QResizeEvent* event)
{
    QStackedWidget::resizeEvent(event);
    for (int i = 0; i < count(); ++i) {
        widget(i)->setGeometry(contentsRect());
    }
}
