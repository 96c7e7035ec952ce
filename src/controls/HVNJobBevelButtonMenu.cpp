/*
 * Pairs a drop-down menu with a list of the rows' raw texts. Each row's action sits at the same
 * index as its text, so a chosen action maps back to a row by its position. The menu value is
 * mirrored as the only check mark. A choice updates the value before Changed is raised with the
 * row's raw text.
 */
#include "HVNJobBevelButtonMenu.h"

#include <QAction>
#include <QMenu>

HVNJobBevelButtonMenu::HVNJobBevelButtonMenu(QWidget* parent) : QToolButton(parent)
{
    mMenu = new QMenu(this);
    setMenu(mMenu);
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::NoFocus);
    connect(mMenu, &QMenu::triggered, this, &HVNJobBevelButtonMenu::rowChosen);
}

void HVNJobBevelButtonMenu::AddRow(const QString& text)
{
    // Doubling "&" stops Qt reading it as a shortcut mark. The action shows "R&&D" as "R&D", and
    // mRows keeps "R&D" for List and SelectBySearch.
    mMenu->addAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    mRows.append(text);
}

void HVNJobBevelButtonMenu::DeleteAllRows()
{
    mMenu->clear();
    mRows.clear();
    // No row is left to choose, so the value returns to -1.
    mMenuValue = -1;
}

QString HVNJobBevelButtonMenu::List(int64_t row) const
{
    return row >= 0 && row < mRows.size() ? mRows[row] : QString();
}

void HVNJobBevelButtonMenu::setMenuValue(int64_t value)
{
    // Out of range becomes -1: a value of 5 with 3 rows clears every check mark.
    mMenuValue = value >= 0 && value < mRows.size() ? value : -1;
    const QList<QAction*> actions = mMenu->actions();
    // Only the chosen row carries a check mark; the others show no box.
    for (qsizetype row = 0; row < actions.size(); ++row) {
        actions[row]->setCheckable(row == mMenuValue);
        actions[row]->setChecked(row == mMenuValue);
    }
}

void HVNJobBevelButtonMenu::SelectBySearch(const QString& text)
{
    if (!text.isEmpty()) {
        for (qsizetype row = 0; row < mRows.size(); ++row) {
            if (mRows[row].compare(text, Qt::CaseInsensitive) == 0) {
                setMenuValue(row);
                return;
            }
        }
    }
    setMenuValue(-1);
}

void HVNJobBevelButtonMenu::rowChosen(QAction* action)
{
    // An action not in the menu gives indexOf -1, so the value becomes -1.
    setMenuValue(mMenu->actions().indexOf(action));
    // A menu closed without a choice triggers nothing; a value outside the rows raises nothing.
    if (mMenuValue >= 0) {
        emit Changed(List(mMenuValue));
    }
}
