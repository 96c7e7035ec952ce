#pragma once

#include "HVNExpandedSettingsBlock.h"
#include "model/HVNJob.h"
#include "model/HVNJobList.h"
#include "model/HVNNoteBlock.h"
#include "model/HVNNoteList.h"
#include "model/HVNTimeCard.h"
#include "model/HVNTimerBlock.h"
#include "store/BlockDocument.h"
#include "store/HVNHeader.h"

#include <functional>
#include <memory>
#include <vector>

// The data file's document: which record serves which block type, the header's parameters,
// record factories and look-ups, the view mode and flag kept in the header, and the settings
// block in which the main window keeps its calendar selection and job filter.
//
// Always held by a shared pointer (std::make_shared<HVNDocument>()): its records reach it
// through weak references.
class HVNDocument : public BlockDocument
{
public:
    // Reads the file, then repairs its settings blocks: writes one when the file has none and
    // frees every settings block after the first. Answers false when the file cannot be read
    // (the reader has shown why) or when a settings block could not be written (the writer has
    // shown why); the document is then not to be used. A read-only document repairs nothing:
    // a missing settings block is made in memory only.
    bool Open(const FolderItem& file) override;

    // New records bound to this document, with the next free identifier of their type and the
    // defaults of a new record. Nothing is written and nothing is indexed until their first
    // DoCommit.
    HVNTimeCardPtr NewTimeCard();
    HVNJobPtr NewJob();
    HVNNoteBlockPtr NewNote();
    // Makes the running timer's entry: a new entry with the defaults of a time entry and a time
    // entry's identifier, written at once as a "TMR_" block, with isNew set. Answers nil when
    // it could not be written; nothing is then indexed and the writer has shown why.
    HVNTimerBlockPtr NewTCTimer();
    // The same, started at `start` (its end a minute later) for the job with that identifier:
    // the first write holds them, so that a run ending before the timer's next commit leaves
    // the timer as it was started.
    HVNTimerBlockPtr NewTCTimer(const Date& start, int64_t job);
    // Stops the running timer: its entry becomes an ordinary time entry, rewritten in place
    // under the time-entry type with the fields its payload holds, and is answered. It keeps
    // the timer's identifier unless an entry of the file already has that one (a file written
    // by an earlier version), in which case it takes a new one. Answers nil when `timer` is not
    // this document's running timer, or when the write failed: the writer has shown why, and
    // the timer is still indexed as the file holds it (the object passed in is closed).
    HVNTimeCardPtr FinishTCTimer(const HVNTimerBlockPtr& timer);

    // The stored time entry with that identifier, or nil.
    HVNTimeCardPtr GetTimeCard(int64_t identifier) const;
    // The running timer's entry (the first timer block of its table), or nil.
    HVNTimerBlockPtr GetTCTimer() const;
    // New lists of all jobs and all notes, built on every call in the tables' order.
    HVNJobListPtr GetJobList();
    HVNNoteListPtr GetNoteList();

    // The view mode kept in the header block (0 days, 1 week, 2 month, 3 year).
    int64_t SelectedTab() const;
    // Sets the view mode and writes the header at once when the mode differs from the stored
    // one; answers false when it had to be written and was not.
    bool setSelectedTab(int64_t value);
    bool ShowAll() const;
    // Sets the flag and writes the header at once when it differs from the stored one;
    // answers false when it had to be written and was not.
    bool setShowAll(bool value);

    // The second and later settings blocks met while reading; emptied by Open.
    std::vector<HVNBlockPtr> blockTrash;
    // The settings block; set after a successful Open.
    HVNExpandedSettingsBlockPtr ExpandedSettings;

protected:
    bool CanConvertDocumentVersion(double version) override;
    HVNBlockPtr NewBlockForType(const QString& type) override;
    double ProvideCurrentVersion() override;
    QString ProvideHeaderSignature() override;
    int64_t ProvideSizeForHeader() override;
    double ProvideVersionFromHeader(HVNBlock& header) override;
    bool LoadsOnDemand(const QString& type) override;
    // A time entry and the timer never share an identifier: stopping a timer turns it back
    // into an entry under the same identifier.
    QStringList TypesSharingIdentifiers(const QString& type) override;
    // Answered from the record classes' sizes: making a settings block has side effects.
    int64_t ProvideSizeForType(const QString& type) override;
    QStringList ProvideBlockTypes() override;

private:
    template<typename T> std::shared_ptr<T> newRecord();
    template<typename T> std::shared_ptr<T> newEntryObject() const;
    std::shared_ptr<HVNHeader> header() const;
    // A new timer, given its fields by `setUp`, then written.
    HVNTimerBlockPtr MakeTCTimer(const std::function<void(HVNTimerBlock&)>& setUp);

    // Set while Open reads the file: the entries made then are loaded from it at once.
    bool mReadingFile = false;
};

using HVNDocumentPtr = std::shared_ptr<HVNDocument>;
