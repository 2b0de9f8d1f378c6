#include "batch/filetitles.h"

#include "base/listmodel.h"
#include "base/project.h"
#include "base/prompter.h"
#include "base/statusline.h"
#include "batch/batchstate.h"
#include "platform/fileops.h"
#include "platform/folderlisting.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <optional>
#include <unistd.h>
#include <utility>

namespace {

using Text::kCrLf;

// Characters the title box refuses: they are unsafe in a URL or a file name
// on one of the systems a slideshow travels between.
const QString kRefused =
    QStringLiteral("\u00A7\u00A4&/=^>;:*\u00BD\u00B4\u00A8,<@\u00A3{}|~\u00C6\u00D8\u00C5`\"");

QString Folder_Of(const FileTitleServices& with)
{
    return QDir::cleanPath(with.files.path());
}

QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

// A name split at its last "."; a name without one is all title.
struct TitleParts
{
    QString title;
    QString extension;
    bool hasDot = false;
};

TitleParts Title_Split(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {name, {}, false};
    return {name.left(dot), name.mid(dot + 1), true};
}

QString Title_Join(const QString& title, const TitleParts& parts)
{
    return parts.hasDot ? title + u'.' + parts.extension : title;
}

// --- Undo journal ---------------------------------------------------------------
//
// One text file per folder, UTF-8, one record a line, fields separated by tabs
// and percent-encoded (a Linux file name may hold a tab or a line break):
//   folder <path>      first line: the folder the journal belongs to
//   begin              a new operation
//   p <old> <new>      one rename the operation plans, all written (and
//                      synced) in one go before the first rename is made
//   end <count>        the operation ended; its first count renames were made
//   r <old> <new>      one rename that was made (the form an undo rewrites)
// An operation without its end line was cut short (a crash, a kill): the
// renames are made in the planned order and the first that fails ends the
// run, so what was made is the longest part of the plan whose last rename
// the folder shows made (its new name there, its old name gone).

QString Journal_Encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString Journal_Decode(const QByteArray& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

// The renames of a plan cut short that the folder shows made: its names are
// read once, without a stat each.
QList<RenamePair> Plan_MadePart(const QString& folder, const QList<RenamePair>& plan)
{
    const QStringList entries = Folder_EntryNames(folder);
    const QSet<QString> names(entries.cbegin(), entries.cend());
    for (qsizetype i = plan.size() - 1; i >= 0; --i)
        if (names.contains(plan.at(i).newName) && !names.contains(plan.at(i).oldName))
            return plan.mid(0, i + 1);
    return {};
}

QList<UndoSnapshot> Journal_Read(const QString& folder)
{
    QList<UndoSnapshot> operations;
    QFile file(UndoJournal_Path(folder));
    if (!file.open(QIODevice::ReadOnly))
        return operations;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty())
        return operations;
    const QList<QByteArray> head = lines.first().split('\t');
    // A journal that names another folder (a hash collision, a hand-made
    // file) is not ours to replay.
    if (head.size() != 2 || head.at(0) != "folder" || Journal_Decode(head.at(1)) != folder)
        return operations;
    QList<RenamePair> plan;
    bool planOpen = false;
    const auto closePlan = [&](qsizetype made) {
        if (planOpen && !operations.isEmpty())
            operations.last().renames += made < 0 ? Plan_MadePart(folder, plan) : plan.mid(0, made);
        plan.clear();
        planOpen = false;
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.at(0) == "begin") {
            closePlan(-1);
            UndoSnapshot snapshot;
            snapshot.folder = folder;
            operations.append(snapshot);
        } else if (fields.at(0) == "r" && fields.size() == 3 && !operations.isEmpty()) {
            operations.last().renames.append({Journal_Decode(fields.at(1)), Journal_Decode(fields.at(2))});
        } else if (fields.at(0) == "p" && fields.size() == 3 && !operations.isEmpty()) {
            plan.append({Journal_Decode(fields.at(1)), Journal_Decode(fields.at(2))});
            planOpen = true;
        } else if (fields.at(0) == "end" && fields.size() == 2) {
            bool ok = false;
            const qsizetype made = fields.at(1).toLongLong(&ok);
            closePlan(ok && made >= 0 ? std::min(made, plan.size()) : -1);
        }
    }
    closePlan(-1);
    // Operations that renamed nothing have nothing to undo.
    QList<UndoSnapshot> kept;
    for (const UndoSnapshot& s : operations)
        if (!s.renames.isEmpty())
            kept.append(s);
    return kept;
}

QByteArray Journal_Head(const QString& folder)
{
    return "folder\t" + Journal_Encode(folder).toLatin1() + '\n';
}

QByteArray Journal_RenameLine(const RenamePair& pair)
{
    return "r\t" + Journal_Encode(pair.oldName).toLatin1() + '\t' + Journal_Encode(pair.newName).toLatin1() +
           '\n';
}

// Writes the history's operations of folder as the whole journal (removed
// when none is left). False when it could not be written.
bool Journal_Rewrite(const BatchTools& batch, const QString& folder)
{
    const QString path = UndoJournal_Path(folder);
    QByteArray bytes;
    for (qsizetype i = 1; i < batch.UndoHistory.size(); ++i) {
        const UndoSnapshot& s = batch.UndoHistory.at(i);
        if (s.folder != folder || s.renames.isEmpty())
            continue;
        bytes += "begin\n";
        for (const RenamePair& pair : s.renames)
            bytes += Journal_RenameLine(pair);
    }
    if (bytes.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray all = Journal_Head(folder) + bytes;
    if (file.write(all) != all.size())
        return false;
    return file.commit();
}

// The journal of one running operation: the whole plan written and synced
// once before the first rename, and a closing line with the count made once
// the run has ended (not synced: without it the next start compares the
// plan with the folder). A rename costs no journal work of its own.
class JournalWriter
{
  public:
    JournalWriter(BatchTools& batch, const QString& folder) : m_batch(batch), m_file(UndoJournal_Path(folder))
    {
        const bool fresh = !m_file.exists() || m_file.size() == 0;
        m_ok = QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath()) &&
               m_file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (fresh && m_ok)
            m_head = Journal_Head(folder);
    }

    // False when the plan could not be put on disk; the renames are made
    // anyway, as before (the exit warning then says Undo is lost).
    bool writePlan(const QList<RenamePair>& plan)
    {
        QByteArray bytes = m_head + "begin\n";
        for (const RenamePair& pair : plan)
            bytes += "p\t" + Journal_Encode(pair.oldName).toLatin1() + '\t' +
                     Journal_Encode(pair.newName).toLatin1() + '\n';
        m_ok = m_ok && m_file.write(bytes) == bytes.size() && m_file.flush() &&
               ::fdatasync(m_file.handle()) == 0;
        if (!m_ok)
            m_batch.UndoJournalFailed = true;
        return m_ok;
    }

    void finish(int made)
    {
        if (!m_ok)
            return;
        // Should this line not get there, the plan on disk still tells.
        const QByteArray bytes = "end\t" + QByteArray::number(made) + '\n';
        (void)(m_file.write(bytes) == bytes.size() && m_file.flush());
        m_batch.UndoJournalRenames += made;
    }

  private:
    BatchTools& m_batch;
    QFile m_file;
    QByteArray m_head;
    bool m_ok = false;
};

// --- Renaming -------------------------------------------------------------------

// The names of the folder by their case-folded form: a name is "in use" in
// any letter case, as on Windows, so a slideshow behaves alike on both
// systems. Kept up to date as the operation renames, so a look-up never reads
// the folder again.
class FolderNames
{
  public:
    explicit FolderNames(const QString& folder)
    {
        // Names only: the folder's own record of them, no stat per entry.
        const QStringList entries = Folder_EntryNames(folder);
        m_count.reserve(entries.size());
        m_exact.reserve(entries.size());
        for (const QString& e : entries) {
            ++m_count[Folded(e)];
            m_exact.insert(e);
        }
    }
    // True when another entry than self has name (in any letter case).
    bool takenByOther(const QString& name, const QString& self) const
    {
        return takenByOtherFolded(Folded(name), Folded(self));
    }
    // The same for names already case-folded (each folded once per rename:
    // folding costs more than the look-ups).
    bool takenByOther(const QString& name, const QString& self, QString* foldedName,
                      QString* foldedSelf) const
    {
        *foldedName = Folded(name);
        *foldedSelf = Folded(self);
        return takenByOtherFolded(*foldedName, *foldedSelf);
    }
    // True when an entry has exactly this name.
    bool has(const QString& name) const { return m_exact.contains(name); }
    void renamed(const QString& from, const QString& to) { renamed(from, to, Folded(from), Folded(to)); }
    void renamed(const QString& from, const QString& to, const QString& foldedFrom, const QString& foldedTo)
    {
        const auto it = m_count.find(foldedFrom);
        if (it != m_count.end() && --it.value() <= 0)
            m_count.erase(it);
        ++m_count[foldedTo];
        m_exact.remove(from);
        m_exact.insert(to);
    }

  private:
    bool takenByOtherFolded(const QString& name, const QString& self) const
    {
        const int n = m_count.value(name);
        return name == self ? n > 1 : n > 0;
    }

    QHash<QString, int> m_count;
    QSet<QString> m_exact;
};

// One running rename operation: the folder, its snapshot in the history,
// the journal and the progress bar.
class RenameRun
{
  public:
    RenameRun(BatchTools& batch, const QString& folder, int snapshotIndex)
        : m_batch(batch), m_folder(folder), m_renamer(Paths_WithSlash(folder)), m_names(folder),
          m_snapshot(snapshotIndex)
    {
    }

    FolderNames& names() { return m_names; }

    // Whether from may become to: a valid name that no other entry has (in
    // any letter case). False, with the reason in error, when not.
    bool allowed(const QString& from, const QString& to, QString* error, QString* foldedFrom,
                 QString* foldedTo) const
    {
        if (FileName_IsUnsafe(to)) {
            *error = QStringLiteral("\"") + to + QStringLiteral("\" is not a valid file name.");
            return false;
        }
        if (m_names.takenByOther(to, from, foldedTo, foldedFrom)) {
            *error = QStringLiteral("The file ") + from + QStringLiteral(" cannot be renamed to ") + to +
                     QStringLiteral(": a file of that name already exists.");
            return false;
        }
        return true;
    }

    // Renames one file; false (with the reason in error) when it cannot,
    // which ends the operation.
    bool rename(const QString& from, const QString& to, QString* error)
    {
        if (from == to)
            return true;
        QString foldedFrom;
        QString foldedTo;
        if (!allowed(from, to, error, &foldedFrom, &foldedTo))
            return false;
        if (!renameOnDisk(from, to, error))
            return false;
        m_names.renamed(from, to, foldedFrom, foldedTo);
        return true;
    }

    // Renames one file of a plan, checked on the names as the plan leaves
    // them (which thus need no second update here); the system call still
    // never replaces another file.
    bool renamePlanned(const QString& from, const QString& to, QString* error)
    {
        return renameOnDisk(from, to, error);
    }

  private:
    bool renameOnDisk(const QString& from, const QString& to, QString* error)
    {
        QString reason;
        if (!m_renamer.rename(from, to, &reason)) {
            *error = QStringLiteral("The file ") + from + QStringLiteral(" cannot be renamed to ") + to +
                     QStringLiteral(": ") + reason + u'.';
            return false;
        }
        const RenamePair pair{from, to};
        if (m_snapshot > 0 && m_snapshot < m_batch.UndoHistory.size())
            m_batch.UndoHistory[m_snapshot].renames.append(pair);
        ++m_renamed;
        return true;
    }

  public:
    void startJournal() { m_journal.emplace(m_batch, m_folder); }
    JournalWriter* journal() { return m_journal ? &*m_journal : nullptr; }
    int renamed() const { return m_renamed; }

  private:
    BatchTools& m_batch;
    QString m_folder;
    FolderRenamer m_renamer;
    FolderNames m_names;
    int m_snapshot;
    std::optional<JournalWriter> m_journal;
    int m_renamed = 0;
};

void Progress_At(BatchTools& batch, int position, int count)
{
    batch.setProgress(count > 1 ? position * 100 / (count - 1) : 0);
}

// Takes the snapshot that opens Add, Remove and Format: the list's names in
// list order, in a new last entry of the history. Returns its index.
int Snapshot_Take(const FileTitleServices& with, const QString& folder)
{
    UndoHistory_Attach(with.batch, folder);
    with.batch.setProgress(0);
    UndoSnapshot snapshot;
    snapshot.folder = folder;
    with.status.setText(QStringLiteral(" Collecting undo information, Please wait..."));
    const QStringList& items = with.files.items();
    snapshot.names.reserve(items.size());
    for (int i = 0; i < items.size(); ++i)
        snapshot.names.append(items.at(i));
    with.batch.UndoHistory.append(snapshot);
    with.batch.setProgress(0);
    return int(with.batch.UndoHistory.size() - 1);
}

void FileList_RefreshAndSelectFirst(ImageFileList& files)
{
    files.refresh();
    files.selectAll(false);
    if (files.count() > 0) {
        files.setSelected(0, true);
        files.setListIndex(0);
    }
}

QString FolderCount_Text(const ImageFileList& files)
{
    return QStringLiteral(" Folder contains ") + QString::number(files.count()) + QStringLiteral(" Files");
}

bool Rename_Confirmed(Prompter& prompter)
{
    return prompter.message(
               Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
               QStringLiteral("Altering file names may have catastrofic effects     ") + kCrLf +
                   QStringLiteral("on your data and operating system.     ")) != Prompter::Answer::Cancel;
}

// The end of Add and Remove, also after a failure.
void AddRemove_Finish(const FileTitleServices& with, bool succeeded)
{
    with.batch.BatchRenamed = true;
    with.batch.setProgress(0);
    FileList_RefreshAndSelectFirst(with.files);
    if (succeeded)
        with.status.setText(QStringLiteral(" Selected file names successfully changed."));
    with.status.setText(FolderCount_Text(with.files));
}

// The new title of Remove, or nothing when the file is left as it is.
std::optional<QString> Title_Removed(const QString& title, TitleSide side, const QString& pattern)
{
    const qsizetype length = pattern.size();
    const bool wildcard = pattern == QString(length, u'?');
    switch (side) {
    case TitleSide::Left:
        if (title.size() >= length && (wildcard || title.left(length).toLower() == pattern))
            return title.mid(length);
        return std::nullopt;
    case TitleSide::Right:
        if (title.size() >= length && (wildcard || title.right(length).toLower() == pattern))
            return title.left(title.size() - length);
        return std::nullopt;
    case TitleSide::Word: {
        if (title.size() <= length)
            return std::nullopt;
        const qsizetype at = title.toLower().indexOf(pattern);
        if (at < 0)
            return std::nullopt;
        return QString(title.left(at).trimmed() + u' ' + title.mid(at + length).trimmed()).trimmed();
    }
    }
    return std::nullopt;
}

// A title that ends in "_" and a two-digit number above 0 carries an earlier
// collision number: it goes before the next one is added.
QString Title_WithoutCollisionNumber(const QString& title)
{
    if (title.size() < 3 || title.at(title.size() - 3) != u'_')
        return title;
    const QString digits = title.right(2);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n <= 0 || !digits.at(0).isDigit() || !digits.at(1).isDigit())
        return title;
    return title.left(title.size() - 3);
}

} // namespace

QString UndoJournal_Path(const QString& folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha1).toHex();
    return Paths_CacheFolder() + QStringLiteral("/undo/") + QString::fromLatin1(hash) +
           QStringLiteral(".journal");
}

void UndoHistory_Attach(BatchTools& batch, const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    for (qsizetype i = 1; i < batch.UndoHistory.size(); ++i)
        if (batch.UndoHistory.at(i).folder == clean)
            return;
    // The history holds another folder's operations (or none): that folder's
    // journal keeps them; this folder's journal takes their place.
    batch.UndoHistory = {UndoSnapshot()};
    batch.UndoHistory.append(Journal_Read(clean));
}

QString FileTitle_Counter(const QString& counterText, int position)
{
    if (!counterText.startsWith(u'#'))
        return {};
    const QString digits = counterText.mid(1);
    QString value = digits;
    value.remove(u'0');
    if (value.isEmpty() || value.size() > 9)
        return {};
    for (const QChar c : value)
        if (c < u'0' || c > u'9')
            return {};
    const qint64 n = value.toLongLong() + position;
    return QString::number(n).rightJustified(digits.size(), u'0');
}

QChar EditFileTitle_Key(QChar typed)
{
    if (typed.category() == QChar::Other_Control)
        return typed;
    const QString upper = QString(typed).toUpper();
    const QChar c = upper.size() == 1 ? upper.at(0) : typed;
    if (kRefused.contains(c))
        return {};
    return c;
}

QString TitleSide_InfoText(TitleSide side)
{
    switch (side) {
    case TitleSide::Left:
        return QStringLiteral(" Modify file titles from LEFT...");
    case TitleSide::Right:
        return QStringLiteral(" Modify file titles from RIGHT...");
    case TitleSide::Word:
        return QStringLiteral(" Remove word from file titles...");
    }
    return {};
}

// Renames every selected file of the image file list to the name targetOf
// gives it (its row, its name, the folder's names as they stand) under one undo snapshot
// and the journal, with progress and first the status text; a file without a
// target keeps its name. The first rename that fails ends the run.
template <typename TargetOf>
void SelectedFiles_Rename(const FileTitleServices& with, TitleEditResult& result, const QString& statusText,
                          TargetOf targetOf)
{
    const QString folder = Folder_Of(with);
    const int snapshot = Snapshot_Take(with, folder);
    RenameRun run(with.batch, folder, snapshot);
    if (!statusText.isEmpty())
        with.status.setText(statusText);
    // The whole plan first, on the folder's names as each rename leaves
    // them: the journal gets it in one write, and a target that is refused
    // ends the plan there, as it would end the run.
    const QStringList names = with.files.items();
    const int count = int(names.size());
    // The run's own names are not looked at again once the plan is made:
    // they are taken over rather than copied.
    FolderNames planned = std::move(run.names());
    QList<RenamePair> plan;
    QList<int> rows;
    QString refusal;
    for (int j = 0; j < count; ++j) {
        if (!with.files.isSelected(j))
            continue;
        const QString& name = names.at(j);
        const std::optional<QString> target = targetOf(j, name, planned);
        if (!target || *target == name)
            continue;
        if (FileName_IsUnsafe(*target)) {
            refusal = QStringLiteral("\"") + *target + QStringLiteral("\" is not a valid file name.");
            break;
        }
        QString foldedTarget;
        QString foldedName;
        if (planned.takenByOther(*target, name, &foldedTarget, &foldedName)) {
            refusal = QStringLiteral("The file ") + name + QStringLiteral(" cannot be renamed to ") +
                      *target + QStringLiteral(": a file of that name already exists.");
            break;
        }
        planned.renamed(name, *target, foldedName, foldedTarget);
        plan.append({name, *target});
        rows.append(j);
    }
    if (!plan.isEmpty()) {
        run.startJournal();
        run.journal()->writePlan(plan);
    }
    int made = 0;
    for (; made < plan.size(); ++made) {
        // The bar moves by whole percents: a window update per file would
        // cost more than the rename.
        Progress_At(with.batch, rows.at(made), count);
        if (!run.renamePlanned(plan.at(made).oldName, plan.at(made).newName, &result.error)) {
            result.failed = true;
            break;
        }
    }
    if (run.journal())
        run.journal()->finish(made);
    if (!result.failed && !refusal.isEmpty()) {
        result.failed = true;
        result.error = refusal;
    }
    result.renamed = run.renamed();
}

TitleEditResult FileTitles_Add(const FileTitleServices& with, TitleSide side, const QString& text)
{
    TitleEditResult result;
    if (!Rename_Confirmed(with.prompter)) {
        result.cancelled = true;
        return result;
    }
    if (text.isEmpty() || side == TitleSide::Word) {
        with.batch.BatchRenamed = true;
        with.batch.setProgress(0);
        FileList_RefreshAndSelectFirst(with.files);
        return result;
    }
    const bool counter = text.startsWith(u'#');
    const QString added = counter ? text.mid(1) : text;
    if (counter && FileTitle_Counter(text, 0).isEmpty()) {
        result.failed = true;
        result.error = QStringLiteral("The counter ") + text + QStringLiteral(" has no start value above 0.");
        AddRemove_Finish(with, false);
        return result;
    }

    const QString status =
        side == TitleSide::Left
            ? QStringLiteral(" Adding ") + added + QStringLiteral(" in Front of FileTitle.  Please wait...")
            : QStringLiteral(" Adding ") + added + QStringLiteral(" to End of FileTitle.  Please wait...");
    SelectedFiles_Rename(
        with, result, status, [&](int row, const QString& name, FolderNames&) -> std::optional<QString> {
            const QString piece = counter ? FileTitle_Counter(text, row) : text;
            if (side == TitleSide::Left)
                return counter ? QString(piece + u'_' + name) : QString(piece + name);
            const TitleParts parts = Title_Split(name);
            return Title_Join(counter ? QString(parts.title + u'_' + piece) : QString(parts.title + piece),
                              parts);
        });
    AddRemove_Finish(with, !result.failed);
    return result;
}

TitleEditResult FileTitles_Remove(const FileTitleServices& with, TitleSide side, const QString& text)
{
    TitleEditResult result;
    if (!Rename_Confirmed(with.prompter)) {
        result.cancelled = true;
        return result;
    }
    if (text.isEmpty()) {
        with.batch.BatchRenamed = true;
        with.batch.setProgress(0);
        FileList_RefreshAndSelectFirst(with.files);
        return result;
    }
    const QString pattern = text.toLower();
    QString status;
    switch (side) {
    case TitleSide::Left:
        status = QStringLiteral(" Removing - ") + pattern +
                 QStringLiteral(" - characters from the left of all file names.  Please wait...");
        break;
    case TitleSide::Right:
        status = QStringLiteral(" Removing - ") + pattern +
                 QStringLiteral(" - characters from the right of all file names.  Please wait...");
        break;
    case TitleSide::Word:
        status = QStringLiteral(" Removing the word - ") + pattern +
                 QStringLiteral(" - from all file names.  Please wait...");
        break;
    }
    SelectedFiles_Rename(with, result, status,
                         [&](int, const QString& name, FolderNames& names) -> std::optional<QString> {
                             const TitleParts parts = Title_Split(name);
                             const std::optional<QString> removed = Title_Removed(parts.title, side, pattern);
                             if (!removed)
                                 return std::nullopt;
                             QString title = removed->trimmed();
                             TitleParts trimmed = parts;
                             trimmed.extension = parts.extension.trimmed();
                             QString candidate = Title_Join(title, trimmed);
                             int collision = 0;
                             while (names.takenByOther(candidate, name) && collision < 99) {
                                 title = Title_WithoutCollisionNumber(title);
                                 ++collision;
                                 title += u'_' + QStringLiteral("%1").arg(collision, 2, 10, QLatin1Char('0'));
                                 candidate = Title_Join(title, trimmed);
                             }
                             return candidate;
                         });
    AddRemove_Finish(with, !result.failed);
    return result;
}

TitleEditResult FileTitles_Format(const FileTitleServices& with)
{
    TitleEditResult result;
    SelectedFiles_Rename(with, result, QString(),
                         [](int, const QString& name, FolderNames&) -> std::optional<QString> {
                             qsizetype start = 0;
                             while (start < name.size() && name.at(start) == u' ')
                                 ++start;
                             QString target = name.mid(start).toLower();
                             if (!target.isEmpty())
                                 target = target.left(1).toUpper() + target.mid(1);
                             return target;
                         });
    with.batch.setProgress(0);
    FileList_RefreshAndSelectFirst(with.files);
    if (!result.failed)
        with.status.setText(QStringLiteral(" Selected file names successfully formatted."));
    with.status.setText(FolderCount_Text(with.files) + QStringLiteral(" - ") +
                        QString::number(with.javaList.count()) + QStringLiteral(" included in JavaScript."));
    with.batch.BatchRenamed = true;
    return result;
}

TitleEditResult FileTitles_Undo(const FileTitleServices& with)
{
    TitleEditResult result;
    with.batch.setProgress(0);
    with.status.setText(QStringLiteral(" Undoing changes.  Please wait..."));
    const QString current = Folder_Of(with);
    UndoHistory_Attach(with.batch, current);
    if (with.batch.UndoHistory.size() <= 1) {
        with.batch.UndoHistory = {UndoSnapshot()};
        with.files.refresh();
        return result;
    }
    // The list is read again (and its first file selected) once the names
    // are given back, below; the run reads the folder's names itself.

    UndoSnapshot& last = with.batch.UndoHistory.last();
    const QString folder = last.folder.isEmpty() ? current : last.folder;
    RenameRun run(with.batch, folder, 0);
    QList<RenamePair> remaining;
    const int count = int(last.renames.size());
    // Newest first: a name freed by a later rename is free again for the
    // earlier one that had it.
    for (int k = count - 1; k >= 0; --k) {
        const RenamePair& pair = last.renames.at(k);
        Progress_At(with.batch, count - 1 - k, count);
        if (!run.names().has(pair.newName))
            continue; // renamed or removed since: nothing of ours to give back
        QString error;
        if (!run.rename(pair.newName, pair.oldName, &error)) {
            remaining.prepend(pair);
            if (result.error.isEmpty())
                result.error = error;
        }
    }
    result.renamed = run.renamed();
    if (remaining.isEmpty()) {
        with.batch.UndoHistory.removeLast();
    } else {
        last.renames = remaining;
        result.failed = true;
    }
    if (!Journal_Rewrite(with.batch, folder))
        with.batch.UndoJournalFailed = true;
    FileList_RefreshAndSelectFirst(with.files);
    with.batch.setProgress(0);
    return result;
}

TitleEditResult FileTitleAction_Click(const FileTitleServices& with, int index, TitleSide side,
                                      const QString& text)
{
    with.status.setText(FolderCount_Text(with.files));
    TitleEditResult result;
    switch (index) {
    case 0:
        result = FileTitles_Add(with, side, text);
        break;
    case 1:
        result = FileTitles_Remove(with, side, text);
        break;
    case 2:
        result = FileTitles_Undo(with);
        break;
    case 3:
        result = FileTitles_Format(with);
        break;
    default:
        return result;
    }
    with.status.setText(FolderCount_Text(with.files));
    if (result.failed) {
        with.batch.setProgress(0);
        with.status.setText(QStringLiteral(" Error, unable to modify file names."));
        // The status line alone would be overwritten by the next click; the
        // user must learn which file stopped the run and that Undo still works.
        with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" RENAMING STOPPED"),
                             result.error + kCrLf + kCrLf +
                                 (index == 2
                                      ? QStringLiteral("These files keep their present names.     ")
                                      : QStringLiteral("Files renamed before it can be given their former "
                                                       "names back with Undo.     ")));
    }
    return result;
}

QString BatchRename_ExitWarningText(const BatchTools& batch)
{
    if (batch.UndoJournalRenames > 0 && !batch.UndoJournalFailed)
        return QStringLiteral("If you close the program now, you can still use      ") + kCrLf +
               QStringLiteral("the undo function to cancel the changes later.");
    return QStringLiteral("If you close the program now, you will NOT be able to use      ") + kCrLf +
           QStringLiteral("the undo function to cancel the changes later.");
}
