#pragma once

#include <QMainWindow>

class KXToolbar;
class QLabel;
class QProgressBar;
class QTextEdit;

// A window laid out for a statistics report: a large read-only text area under a toolbar with
// one item, Print (always disabled), and a progress wheel with a "Working..." label at the top
// right, both hidden. There is at most one; it shows as it is made and ends when closed.
//
// 640 × 480 at least, resizable: the toolbar keeps the full width, the report area fills the
// window below it, and the wheel and label keep their distance from the right edge.
class StatisticsWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The open statistics window, or a new one, shown.
    static StatisticsWindow* Instance();
    // The open statistics window, or nullptr.
    static StatisticsWindow* Existing();

    QTextEdit* StatReportField() const { return mStatReportField; }
    KXToolbar* MainToolbar() const { return mMainToolbar; }
    QProgressBar* ChasingArrows1() const { return mChasingArrows1; }
    QLabel* StaticText1() const { return mStaticText1; }

    // Closes the window; answers true.
    bool FileClose_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StatisticsWindow();
    ~StatisticsWindow() override;

    void Layout();
    void CreateControls();
    void MainToolbar_Open();
    void AddMenuHandlers();
    // Places the controls for a content area of this size, by the edges each is locked to.
    void placeControls(const QSize& size);

    QTextEdit* mStatReportField = nullptr;
    KXToolbar* mMainToolbar = nullptr;
    QProgressBar* mChasingArrows1 = nullptr;
    QLabel* mStaticText1 = nullptr;
};
