/*
 * Shows an auto-completing field's phrases in a list of at most six visible rows under the field.
 * The field sets Owner and calls loadDataSource, which sorts the source's own list in place and
 * fills the rows. SelectLineStartingWith and the select methods then pick rows, and copyRowToOwner
 * puts a row's text into the field. Focus moves between field and box are settled through HasFocus
 * and the application's focus widget.
 */
#include "KXAutoCompleteListBox.h"

#include "KXAutoCompleteDataSourceGuessList.h"
#include "KXAutoCompleteEditField.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kMostRows = 6;

// Every row is the same height, whatever the font.
class FixedRowHeight : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // With uniform item sizes the view measures one row and uses that size for all, so this
        // fixed height sets the whole layout.
        size.setHeight(KXAutoCompleteListBox::kRowHeight);
        return size;
    }
};

bool startMatches(const QString& phrase, const QString& text)
{
    return phrase.startsWith(text, Qt::CaseInsensitive);
}

} // namespace

KXAutoCompleteListBox::KXAutoCompleteListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new FixedRowHeight(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A one-pixel line around the rows: six rows and the frame make 104 pixels.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Taken by a click only: Tab in the field moves on past the box.
    setFocusPolicy(Qt::ClickFocus);
}

void KXAutoCompleteListBox::loadDataSource(
    std::shared_ptr<KXAutoCompleteDataSourceGuessList> source)
{
    clear();
    if (!source) {
        return;
    }
    QStringList& list = source->KXAutoComplete_guessList();
    if (list.isEmpty()) {
        return;
    }
    mSource = std::move(source);
    mGuesses = &list;
    // Sorting reorders the source's own phrases too. Because the sort is stable, phrases that
    // differ only in case keep the order in which they were added.
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    addItems(list);
    // This records the last row loaded. The search below also stops at the list's current end, in
    // case the list has since shrunk.
    mGLast = list.size() - 1;
    const int rows = static_cast<int>(std::min<qsizetype>(kMostRows, list.size()));
    // Three phrases give 3 * kRowHeight + 2 pixels, the 2 being the frame's top and bottom lines.
    // Ten phrases are capped at six rows.
    resize(width(), rows * kRowHeight + 2);
}

int64_t KXAutoCompleteListBox::SelectLineStartingWith(const QString& text)
{
    if (!mGuesses) {
        selectRow(-1);
        return -1;
    }
    const QStringList& guesses = *mGuesses;
    // The row found last is tried first, so each further keystroke within one phrase costs one
    // comparison.
    if (mLastGuess >= 0 && mLastGuess < guesses.size() && startMatches(guesses[mLastGuess], text)) {
        selectRow(static_cast<int>(mLastGuess));
        return mLastGuess;
    }
    const int64_t last = std::min<int64_t>(mGLast, guesses.size() - 1);
    for (int64_t i = 0; i <= last; ++i) {
        if (startMatches(guesses[i], text)) {
            selectRow(static_cast<int>(i));
            mLastGuess = i;
            return i;
        }
    }
    selectRow(-1);
    return -1;
}

void KXAutoCompleteListBox::selectNext()
{
    const int row = selectedRow();
    // With an empty box, count() - 1 is -1, which equals the no-selection row, so nothing happens.
    // With no selection, the first row is taken.
    if (row == count() - 1) {
        return;
    }
    copyRowToOwner(row < 0 ? 0 : row + 1);
}

void KXAutoCompleteListBox::selectPrevious()
{
    const int row = selectedRow();
    if (row <= 0) {
        return;
    }
    copyRowToOwner(row - 1);
}

void KXAutoCompleteListBox::GiveFocusBack()
{
    if (Owner) {
        Owner->setFocus(Qt::OtherFocusReason);
    }
}

int KXAutoCompleteListBox::selectedRow() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void KXAutoCompleteListBox::selectRow(int row)
{
    if (row >= 0 && row < count()) {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    } else {
        // An out-of-range row such as -1 clears both the selection and the current item, so
        // selectedRow then answers -1.
        clearSelection();
        setCurrentItem(nullptr);
    }
}

void KXAutoCompleteListBox::copyRowToOwner(int row)
{
    selectRow(row);
    if (Owner && row >= 0 && row < count()) {
        Owner->setText(item(row)->text());
        Owner->SelectAll();
    }
}

void KXAutoCompleteListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    HasFocus = true;
}

void KXAutoCompleteListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    HasFocus = false;
    // Back into the field (the platform moves the focus before the press arrives, so the
    // field's flag is not set yet): the box stays. Anywhere else: it hides, keeping its rows.
    const bool toOwner =
        Owner && (Owner->HasFocus() || QApplication::focusWidget() == Owner.data());
    if (!toOwner) {
        setVisible(false);
    }
}

void KXAutoCompleteListBox::mousePressEvent(QMouseEvent* e)
{
    // HasFocus is set before the focus moves, so the field's LostFocus, triggered by the move,
    // sees the box taking the focus and keeps it shown.
    HasFocus = true;
    if (Owner) {
        Owner->SetFocusToGuessBox();
    }
    QListWidget::mousePressEvent(e);
}

void KXAutoCompleteListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base handler runs first, so the selected row read below is the one that was
    // double-clicked.
    QListWidget::mouseDoubleClickEvent(e);
    const int row = selectedRow();
    if (!Owner || row < 0) {
        return;
    }
    // The field takes the row, then lets go of the box, which empties it: the last step.
    KXAutoCompleteEditField* field = Owner;
    field->setText(item(row)->text());
    field->setFocus(Qt::MouseFocusReason);
    field->SelectAll();
    field->HideGuessBox();
}

void KXAutoCompleteListBox::keyPressEvent(QKeyEvent* e)
{
    // Every key beeps and is accepted, so it is not passed on. Rows are moved with the arrow keys
    // in the field.
    Beep::Play();
    e->accept();
}
