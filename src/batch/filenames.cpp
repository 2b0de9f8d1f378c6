#include "batch/filenames.h"

#include "base/listmodel.h"
#include "base/project.h"
#include "base/prompter.h"
#include "base/statusline.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QDir>

#include <optional>

namespace {

using Text::kCrLf;

struct Replacement
{
    QChar from;
    const char* to;
};

// Letters a web server may spell differently, and brackets, which some servers
// and most hand-written links get wrong. Handled in this order.
const Replacement kReplacements[] = {
    {QChar(0x00E6), "ae"}, {QChar(0x00F8), "oe"}, {QChar(0x00E5), "aa"}, {QChar(0x00C6), "AE"},
    {QChar(0x00D8), "OE"}, {QChar(0x00C5), "AA"}, {u'(', "-"},           {u'{', "-"},
    {u'[', "-"},           {u']', "-"},           {u'}', "-"},           {u')', "-"},
};

// Characters Windows refuses in a file name and URLs reserve: simply dropped.
const QString kRemoved = QStringLiteral("<>:\\/|?*\"");

// Another entry of folder that has name in any letter case: on Windows that
// is the same name, and a slideshow folder must behave the same on both
// systems. The entry itself (a change of letter case only) does not count.
QString Folder_OtherEntryNamed(const QString& folder, const QString& self, const QString& name)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry != self && entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

// Renames folder/from to folder/to, never replacing another entry and never
// leaving the folder. False, with the reason, when it cannot.
bool FolderEntry_Rename(const QString& folder, const QString& from, const QString& to, QString* error)
{
    if (FileName_IsUnsafe(from) || FileName_IsUnsafe(to)) {
        *error = QStringLiteral("The name is not a valid file name.");
        return false;
    }
    if (!Folder_OtherEntryNamed(folder, from, to).isEmpty()) {
        *error = QStringLiteral("A file with that name already exists.");
        return false;
    }
    return File_RenameNoReplace(folder + from, folder + to, error);
}

} // namespace

QString FileName_ReplaceIllegalChrs(const QStringList& imageFiles, const QString& name)
{
    QString candidate = name;
    for (const Replacement& r : kReplacements)
        if (name.contains(r.from))
            candidate.replace(r.from, QLatin1String(r.to));
    for (const QChar c : kRemoved)
        if (name.contains(c))
            candidate.remove(c);

    if (candidate != name) {
        // A corrected name must not take the name of another file: the list
        // position of the file it meets makes it unique again.
        for (qsizetype i = 0; i < imageFiles.size(); ++i) {
            if (imageFiles.at(i) != candidate)
                continue;
            QStringList parts = candidate.split(u'.');
            const QString last = parts.takeLast();
            candidate = parts.join(QString()) + u'_' + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) +
                        u'.' + last;
        }
    }

    if (candidate.endsWith(QLatin1String(".JPG"), Qt::CaseSensitive)) {
        candidate.chop(4);
        candidate += QLatin1String(".jpg");
    }
    return candidate;
}

int FileName_CorrectAll(ImageFileList& list, StatusLine& status, Prompter& prompter, const QString& folder,
                        bool silent)
{
    const QString dir = Paths_WithSlash(folder);
    // Every rename re-sorts the list, so walking its positions could step over
    // a file that moved up, or meet one twice. The names as they were at the
    // start are walked instead: each file is looked at exactly once.
    const QStringList names = list.items();
    int count = 0;
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QString corrected = FileName_ReplaceIllegalChrs(list.items(), name);
        if (corrected == name)
            continue;
        QString error;
        if (!FolderEntry_Rename(dir, name, corrected, &error)) {
            list.refresh();
            status.setText(QStringLiteral(" Error! Unable to rename ") + name + QStringLiteral(": ") + error);
            return -1;
        }
        list.refresh();
        ++count;
    }
    list.refresh();
    if (silent)
        return count;

    if (count > 0)
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" FILENAMES CORRECTED"),
                        QStringLiteral("Illegal characters were corrected in ") + QString::number(count) +
                            QStringLiteral("  Filenames."));
    else
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" FILENAMES OK"),
                        QStringLiteral("None of the Filenames contain illegal characters."));
    return count;
}

void FileName_Change(ImageFileList& files, const ListModel& javaList, Prompter& prompter)
{
    // _jas.js names its images: a renamed file would drop out of the slideshow.
    if (javaList.count() > 0) {
        prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" JAVASCRIPT LOADED!"),
            QStringLiteral("You cannot change filenames AFTER the JavaScript has been loaded.     "));
        return;
    }
    const int current = files.listIndex();
    if (current < 0 || !files.isSelected(current)) {
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" FILE NOT SELECTED!"),
                        QStringLiteral("Please select a file to rename.     "));
        return;
    }
    const QString oldName = files.item(current);
    const std::optional<QString> typed = prompter.input(
        QStringLiteral("Edit This Filename:"), QStringLiteral(" Change Selected Filename"), oldName + u' ');
    if (!typed)
        return;
    const QString newName = typed->trimmed();
    if (newName.isEmpty() || newName == oldName)
        return;

    if (files.items().contains(newName)) {
        prompter.inform(Prompter::Icon::Warning, QStringLiteral(" FILENAME ALREADY USED !"),
                        QStringLiteral("The filename: ") + newName + QStringLiteral(" is already in use.") +
                            kCrLf + kCrLf + QStringLiteral("Please choose a different new filename."));
        return;
    }
    // A typed "/" or ".." would move the file out of the folder.
    if (FileName_IsUnsafe(newName)) {
        prompter.inform(
            Prompter::Icon::Warning, QStringLiteral(" INVALID FILENAME !"),
            QStringLiteral("The filename: ") + newName + QStringLiteral(" cannot be used.") + kCrLf + kCrLf +
                QStringLiteral("A filename may not contain a slash (/) and may not be . or ..     "));
        return;
    }

    const QString folder = Paths_WithSlash(files.path());
    QString error;
    if (!FolderEntry_Rename(folder, oldName, newName, &error)) {
        prompter.inform(Prompter::Icon::Warning, QStringLiteral(" FILE NOT RENAMED !"),
                        QStringLiteral("The file: ") + oldName +
                            QStringLiteral(" could not be renamed to: ") + newName + kCrLf + kCrLf + error +
                            QStringLiteral("     "));
        return;
    }
    files.refresh();
}

void ValidateTitles_Click(ImageFileList& files, const ListModel& javaList, StatusLine& status,
                          Prompter& prompter, int index)
{
    if (index == 0)
        FileName_CorrectAll(files, status, prompter, files.path(), false);
    else if (index == 1)
        FileName_Change(files, javaList, prompter);
}
