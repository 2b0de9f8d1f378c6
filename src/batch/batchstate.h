#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One rename of a batch operation: the name a file had and the name it got.
struct RenamePair
{
    QString oldName;
    QString newName;
    bool operator==(const RenamePair&) const = default;
};

// One entry of the main window's undo history: what one Add, Remove or Format
// did. The names of the list as they were before the operation are kept for
// the status texts; Undo works from the renames alone, newest first, so a file
// gets its own former name back also when a rename moved it in the sorted list.
struct UndoSnapshot
{
    UndoSnapshot() = default;
    // A snapshot of names only (the start entry is the empty one).
    UndoSnapshot(const QStringList& listNames) : names(listNames) {}

    QString folder;            // where the renames were made, without trailing "/"
    QStringList names;         // the file list before the operation, in list order
    QList<RenamePair> renames; // in the order they were made

    bool isEmpty() const { return names.isEmpty() && renames.isEmpty(); }
};

// The batch tools' own part of the program-wide state: flags of the
// separator tool and the audio playback, the renames of this run and their
// undo history, and the progress bar of the batch panel, which the window
// shows by listening to progressChanged.
class BatchTools final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BatchTools)

  public:
    BatchTools() = default;

    bool SeparatorToolRunning = false;
    // Files were renamed by the batch panel this run (the exit warning asks).
    bool BatchRenamed = false;
    // One entry per Add, Remove or Format, newest last, after the empty start
    // entry.
    QList<UndoSnapshot> UndoHistory{UndoSnapshot()};
    bool AudioPlaying = false;
    // The status line's revision when it was set to the file being played:
    // the end of the playback clears that text, and only that one.
    quint64 PlayingStatusRevision = 0;
    // Batch renames of this run written to their folder's undo journal, and
    // whether writing one ever failed: only when every rename is in a journal
    // does the exit warning say that Undo stays possible.
    int UndoJournalRenames = 0;
    bool UndoJournalFailed = false;

    int progress() const { return m_progress; }
    void setProgress(int percent)
    {
        if (percent == m_progress)
            return;
        m_progress = percent;
        emit progressChanged(percent);
    }

  signals:
    void progressChanged(int percent);

  private:
    int m_progress = 0;
};
