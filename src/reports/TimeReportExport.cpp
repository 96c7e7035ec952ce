/*
 * Writes the selected time entries as a tab-separated UTF-8 text for a spreadsheet. DoExportToFile
 * asks for a target with the save dialog, builds the bytes with Contents and writes them through
 * SafeFile. Contents looks up each entry's job and note once through RecordIndex. It puts labels
 * and notes through FieldText and hours and pay through NumberText, so that each line keeps its
 * seven fields.
 */
#include "TimeReportExport.h"

#include "RecordIndex.h"
#include "documents/HVNDocument.h"
#include "platform/BrenvikKit.h"
#include "platform/FileDialogs.h"
#include "platform/FileTypes.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "platform/Variant.h"
#include "store/FieldLimits.h"

namespace {

const QChar kTab(u'\t');
const QChar kLineEnd(u'\n');

} // namespace

const QStringList& TimeReportExport::HeaderFields()
{
    static const QStringList fields = {QStringLiteral("Job"),   QStringLiteral("Date"),
                                       QStringLiteral("Begin"), QStringLiteral("End"),
                                       QStringLiteral("Hours"), QStringLiteral("Pay"),
                                       QStringLiteral("Notes")};
    return fields;
}

QString TimeReportExport::UnknownJobText()
{
    return QStringLiteral("<unknown>");
}

QString TimeReportExport::SuggestedFileName(const QString& title)
{
    if (title.isEmpty()) {
        return QStringLiteral("Untitled Report.txt");
    }
    QString name = title;
    // Each UTF-16 unit is changed in place; the halves of a surrogate pair are not control
    // characters, so they stay as they are. For example, "Q1/Q2" becomes "Q1-Q2.txt".
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) {
            c = QLatin1Char('-');
        }
    }
    return name + QStringLiteral(".txt");
}

QString TimeReportExport::FieldText(QString text)
{
    return FieldLimits::oneLine(std::move(text));
}

QString TimeReportExport::NumberText(double value)
{
    QString text = Variant(value).StringValue();
    const QString point = Date::DisplayLocale().decimalPoint();
    if (point != QStringLiteral(".")) {
        // Only the decimal point is swapped, since the text has no grouping: 7.5 becomes "7,5"
        // where the display locale uses a comma.
        text.replace(QLatin1Char('.'), point);
    }
    return text;
}

QByteArray TimeReportExport::Contents(const HVNTimeList& list, const HVNJobList& jobs,
                                      const HVNNoteList& notes)
{
    // The indexes are built once per export, so each entry's job and note cost one hash look-up;
    // the first record listed with an identifier wins.
    const RecordIndex<HVNJob> jobByID(jobs.Item);
    const RecordIndex<HVNNoteBlock> noteByID(notes.Item);

    QString text = HeaderFields().join(kTab) + kLineEnd;
    for (int64_t i = 0; i < list.Count(); ++i) {
        const HVNTimeCardPtr& entry = list.Item(i);
        // A null entry writes no line at all.
        if (!entry) {
            continue;
        }
        const HVNJobPtr job = jobByID.find(entry->Job);
        // 0 names no note.
        const HVNNoteBlockPtr note = entry->Note == 0 ? nullptr : noteByID.find(entry->Note);
        text += (job ? FieldText(job->Label) : UnknownJobText()) + kTab;
        text += entry->StartTime.ShortDate() + kTab;
        text += entry->StartTime.ShortTime() + kTab;
        text += entry->EndTime.ShortTime() + kTab;
        text += NumberText(entry->totalHours()) + kTab;
        text += NumberText(entry->totalPay()) + kTab;
        // The note is the last field, so it has no TAB after it; an entry without a note still
        // ends with a TAB before the line end.
        if (note) {
            text += FieldText(note->Text);
        }
        text += kLineEnd;
    }
    return text.toUtf8();
}

void TimeReportExport::DoExportToFile(HVNDocument& document, const HVNPrintOptions& options,
                                      const HVNTimeList& list)
{
    FileDialogs::SaveRequest request;
    request.title = QStringLiteral("Hourvane Export");
    request.prompt = QStringLiteral("Text Spreadsheet export");
    request.initialFolder = BrenvikKit::DocumentsFolder();
    request.suggestedName = SuggestedFileName(options.ReportTitle);
    request.actionCaption = QStringLiteral("Save");
    request.cancelCaption = QStringLiteral("Cancel");
    request.fileType = FileTypes::TextSpreadsheet().Name;
    // No value means the user cancelled: nothing is written and no message is shown.
    const std::optional<FolderItem> target = FileDialogs::SaveFile(request);
    if (!target) {
        return;
    }

    // Labels and notes come from the document's current lists, not from the job list kept in the
    // options.
    const HVNJobListPtr jobs = document.GetJobList();
    const HVNNoteListPtr notes = document.GetNoteList();
    // Any failure other than creating the file gets the writing message.
    SafeFile::Failure failure = SafeFile::Failure::None;
    if (!SafeFile::Write(*target, Contents(list, *jobs, *notes), &failure)) {
        MessageBox::Show(failure == SafeFile::Failure::Create
                             ? QStringLiteral("There was an error creating the file.")
                             : QStringLiteral("There was an error writing the file."));
    }
}
