#pragma once

#include <QString>
#include <QStringList>
#include <QToolButton>
#include <cstdint>
#include <memory>

class KXAutoCompleteList; // held only: the button never looks inside it
class QAction;
class QMenu;

// A small button with a drop-down menu of job labels, beside the time-entry editor's job
// field. Choosing a row raises `Changed` with the row's text. The menu value is the index of
// the chosen row (-1 for none) and is shown as a check mark in the menu.
//
// The button also holds the phrase list with which its owner feeds the job field's completion
// (`AutoCompleteList`); it only keeps it, and lets go of it when it is destroyed.
class HVNJobBevelButtonMenu : public QToolButton
{
    Q_OBJECT

public:
    explicit HVNJobBevelButtonMenu(QWidget* parent = nullptr);

    // The owner's phrase list for the job field; nil until the owner sets it.
    std::shared_ptr<KXAutoCompleteList> AutoCompleteList;

    // The menu's rows: texts shown as they are (an "&" is a character, not a shortcut mark).
    void AddRow(const QString& text);
    void DeleteAllRows();
    int64_t RowCount() const { return mRows.size(); }
    // The text of a row; empty outside the rows.
    QString List(int64_t row) const;

    // The index of the chosen row, -1 for none. Setting a value outside the rows sets -1.
    int64_t MenuValue() const { return mMenuValue; }
    void setMenuValue(int64_t value);

    // Sets the menu value to the first row whose text equals `text`, ignoring letter case;
    // -1 for an empty text or when no row has it.
    void SelectBySearch(const QString& text);

    // The drop-down menu (for looking at it; rows are added with AddRow).
    QMenu* Menu() const { return mMenu; }

signals:
    // The user chose the row with this text.
    void Changed(const QString& text);

private:
    void rowChosen(QAction* action);

    QMenu* mMenu = nullptr;
    QStringList mRows;
    int64_t mMenuValue = -1;
};
