#pragma once

#include <QStackedWidget>

// A panel of pages, numbered from 0, of which one is shown at a time; it has no tabs or frame
// of its own. Controls are placed on a page as its children. Showing another page, by code
// too, raises `Change`.
class PagePanel : public QStackedWidget
{
    Q_OBJECT

public:
    // A panel with `pages` empty pages, page 0 shown.
    explicit PagePanel(int pages, QWidget* parent = nullptr);

    QWidget* Page(int index) const { return widget(index); }
    // The page shown.
    int Value() const { return currentIndex(); }
    void setValue(int page) { setCurrentIndex(page); }

signals:
    void Change();

protected:
    // Every page takes the panel's size, shown or not, so that controls on a hidden page
    // already have their places.
    void resizeEvent(QResizeEvent* event) override;
};
