#pragma once

#include <QComboBox>
#include <QString>

// A pop-up menu that can select the row showing a given text (the time-entry editor's menu of
// overtime multipliers).
class SearchableMenu : public QComboBox
{
    Q_OBJECT

public:
    explicit SearchableMenu(QWidget* parent = nullptr);

    // Selects the first row whose text equals `text`, ignoring letter case; selects no row
    // when none does.
    void SelectBySearch(const QString& text);
};
