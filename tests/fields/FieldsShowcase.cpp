// A window with one field of each kind, laid out at the sizes the dialogs use, to look at by
// hand: `fields_showcase` under a desktop (or xvfb-run). The date field has the focus at the
// start, with its month selected.
#include "fields/KXEditCurrencyFormatter.h"
#include "fields/KXEditDateFormatter.h"
#include "fields/KXEditField.h"
#include "fields/KXEditFormatField.h"
#include "fields/KXEditTimeFormatter.h"
#include "fields/KXEditTimeLengthFormatter.h"
#include "platform/Date.h"
#include "platform/widgets/DesktopServices.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

template<class F>
KXEditFormatField* addField(QWidget* window, const char* caption, int top, int width,
                            const Variant& value)
{
    auto* label = new QLabel(QString::fromUtf8(caption), window);
    label->setGeometry(20, top + 1, 80, 20);
    auto* field = new KXEditFormatField(window);
    field->setGeometry(102, top, width, 22);
    field->setFormatter(std::make_shared<F>());
    field->setValue(value);
    return field;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installDesktopServices();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Fields"));
    window.resize(330, 240);
    auto* date =
        addField<KXEditDateFormatter>(&window, "Date:", 20, 104, Variant(Date(2024, 3, 7)));
    addField<KXEditTimeFormatter>(&window, "Start Time:", 55, 104, Variant(Date(2024, 3, 7, 9, 5)));
    addField<KXEditTimeFormatter>(&window, "End Time:", 90, 104, Variant(Date(2024, 3, 7, 17, 30)));
    addField<KXEditTimeLengthFormatter>(&window, "Unpaid:", 125, 104, Variant(5400));
    addField<KXEditCurrencyFormatter>(&window, "Pay Rate:", 160, 90, Variant(-1234.5));
    auto* noteLabel = new QLabel(QStringLiteral("Note:"), &window);
    noteLabel->setGeometry(20, 196, 80, 20);
    auto* note = new KXEditField(&window);
    note->setGeometry(102, 195, 200, 22);
    note->setText(QStringLiteral("Plain text field"));

    window.show();
    QTimer::singleShot(0, date, [date] { date->setFocus(Qt::TabFocusReason); });
    return app.exec();
}
