#pragma once

#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>

class KXAutoCompleteDataSourceGuessList;
class KXAutoCompleteEditField;

// The guess box: a list that an auto-completing field places directly under itself, showing
// all the phrases of the field's source, sorted, with the row of the current proposal
// selected. The field's up and down arrow keys move through the rows and copy each into the
// field; a double click on a row takes it. A window that offers a guess box holds one among its
// controls (hidden); the field finds it there when it first needs it.
//
// Loading sorts the source's own phrase list in place, so that the rows and the list stand in
// one order and the source's later searches run through its phrases in that order. Rows are
// 17 pixels high; the box shows at most six of them.
//
// Keys typed while the box itself has the focus only beep. When the box loses the focus to
// anything but its field, it hides itself; the field still counts it as attached until it lets
// go of it.
class KXAutoCompleteListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit KXAutoCompleteListBox(QWidget* parent = nullptr);

    // The field that shows the box; set and cleared by the field.
    QPointer<KXAutoCompleteEditField> Owner;
    // The box has the keyboard focus.
    bool HasFocus = false;

    // Fills the box with the source's phrases, sorted, and sets its height. A source without
    // phrases leaves the box empty, at the height it had.
    void loadDataSource(std::shared_ptr<KXAutoCompleteDataSourceGuessList> source);
    // Selects the row of a phrase whose start matches the text, ignoring letter case, trying
    // the row matched last first; answers its index, or selects none and answers -1.
    int64_t SelectLineStartingWith(const QString& text);
    // Move the selection one row down or up and copy the row into the field, all selected.
    // Nothing happens at the last row (down) or at the first row or with none selected (up);
    // down with no row selected selects the first.
    void selectNext();
    void selectPrevious();
    // Gives the field the keyboard focus.
    void GiveFocusBack();

    static constexpr int kRowHeight = 17;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int selectedRow() const;
    void selectRow(int row);
    // Shows the selected row in the field, all of it selected.
    void copyRowToOwner(int row);

    // The source whose phrases are loaded, kept so that its list outlives the box's use of it.
    std::shared_ptr<KXAutoCompleteDataSourceGuessList> mSource;
    // The phrases loaded: the source's own list.
    QStringList* mGuesses = nullptr;
    int64_t mGLast = -1;
    int64_t mLastGuess = 0;
};
