/*
 * Selects the first combo-box row whose text matches a search, ignoring case, or clears the
 * selection when none does.
 */
#include "SearchableMenu.h"

SearchableMenu::SearchableMenu(QWidget* parent) : QComboBox(parent)
{
}

void SearchableMenu::SelectBySearch(const QString& text)
{
    for (int row = 0; row < count(); ++row) {
        if (itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(row);
            return;
        }
    }
    setCurrentIndex(-1);
}
