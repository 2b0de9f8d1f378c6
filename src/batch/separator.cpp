/*
 * Runs the separator tool as a detached process, follows its handshake through the settings store,
 * and imports the image the tool names. CreateSeparator_Click resets the handshake keys and starts
 * the tool. It then waits in two loops, first until the tool says it runs and then for as long as
 * it runs, and chooses an outcome from the keys the tool left. SeparatorImage_Import copies the
 * file into the slideshow folder and rebuilds the records. batch.SeparatorToolRunning is shared
 * with a later click: clearing it ends either loop, and the call returns Cancelled.
 */
#include "batch/separator.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "batch/batchstate.h"
#include "batch/filenames.h"
#include "batch/imagefiles.h"
#include "platform/fileops.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

using Text::kCrLf;
// The key values are compared as exact, case-sensitive text, so "true" written by the tool would
// not count.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
constexpr SettingKey kRunningKey = SettingKey::GlyphorIsRunning;
constexpr SettingKey kExitKey = SettingKey::GlyphorExit;
constexpr SettingKey kImportKey = SettingKey::GlyphorImport;
constexpr SettingKey kFileNameKey = SettingKey::GlyphorFileName;

// A started tool is not our child (it outlives Pelmark if the user wants), so
// its life is read from /proc: gone, or ended and waiting to be reaped.
bool Process_IsAlive(qint64 pid)
{
    // A pid of 0 or less names no process to look at.
    if (pid <= 0)
        return false;
    // A missing stat file counts as a process that is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the command name in parentheses, and that name may itself hold ')'
    // or spaces. Searching for the last ')' finds the state two characters on, as in "1234 (name)
    // Z".
    const qsizetype close = text.lastIndexOf(')');
    // Only the state 'Z' (ended, not yet reaped) counts as dead; a text without ')' or too short
    // counts as alive.
    return close < 0 || close + 2 >= text.size() || text.at(close + 2) != 'Z';
}

// A key the separator tool has not written yet reads as empty.
QString Key_Read(SettingsStore& settings, SettingKey key)
{
    return Settings_TextOr(settings, key, QString());
}

bool Same_Path(const QString& a, const QString& b)
{
    // Both paths are cleaned and compared ignoring letter case, so "/a/B/" and "/a/b" are the same
    // path.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace

bool AudioFile_Is(const QString& name)
{
    static const QString endings = QStringLiteral("//.mp3//.m3u//.wav//.cda//");
    if (name.size() < 4)
        return false;
    // Each ending is fenced by "//", so only a whole ending matches: "song.mp3" looks up
    // "//.mp3//", while "a.mp" looks up "//a.mp//" and fails.
    return endings.contains(QStringLiteral("//") + name.right(4) + QStringLiteral("//"));
}

bool SeparatorImage_Import(const SeparatorServices& with, const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo source(path);
    const QString name = source.fileName();
    const QString target = Paths_WithSlash(with.files.path());
    if (!source.isFile() || name.isEmpty())
        return false;
    // An image already in the slideshow folder is not copied; only the records are rebuilt.
    if (!Same_Path(source.absolutePath(), with.files.path())) {
        const QString corrected = FileName_ReplaceIllegalChrs(with.files.items(), name);
        if (FileName_IsUnsafe(corrected))
            return false;
        // An empty answer means there is nothing to replace; otherwise the copy replaces the entry
        // under the name found in the folder.
        const QString existing = Folder_FindEntry(target, corrected);
        bool copied = false;
        if (existing.isEmpty()) {
            copied = QFile::copy(path, target + corrected);
        } else {
            // An image of that name may be in the slideshow already.
            const Prompter::Answer answer = with.prompter.message(
                Prompter::Icon::Question, Prompter::Buttons::YesNo, 2, QStringLiteral(" FILE EXISTS"),
                QStringLiteral("The file ") + existing +
                    QStringLiteral(" already exists in the slideshow folder.     ") + kCrLf + kCrLf +
                    QStringLiteral("Do you want to replace it with the new separator?     "));
            if (answer != Prompter::Answer::Yes)
                return false;
            copied = File_CopyReplace(path, target + existing);
        }
        if (!copied)
            return false;
    }
    // Rebuilding with separator set gives new entries the separator legend; it also runs when
    // nothing was copied.
    return ImageFileRecords_Rebuild(with.files, with.records, true);
}

SeparatorOutcome CreateSeparator_Click(const SeparatorServices& with)
{
    BatchTools& batch = with.batch;
    Prompter& prompter = with.prompter;
    // A click during the wait clears the flag and returns at once; the earlier call, still
    // waiting, then sees the flag cleared and returns Cancelled as well.
    if (batch.SeparatorToolRunning) {
        batch.SeparatorToolRunning = false;
        return SeparatorOutcome::Cancelled;
    }
    const QString program = HelperProgram_Find(with.programFolder, QStringLiteral("pelmark-glyphor"));
    if (program.isEmpty()) {
        prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" ERROR"),
            QStringLiteral("The separator tool pelmark-glyphor cannot be found in the program folder ") +
                QStringLiteral("or on the PATH.     "));
        return SeparatorOutcome::ToolMissing;
    }

    // The keys start from a known state, so that an answer left over from an
    // earlier run is never taken for this one.
    Settings_SetText(with.settings, SettingKey::OpenPathImg, with.files.path());
    Settings_SetText(with.settings, kRunningKey, kFalse);
    Settings_SetText(with.settings, kExitKey, kFalse);
    Settings_SetText(with.settings, kImportKey, kFalse);
    Settings_SetText(with.settings, kFileNameKey, QString());
    // Written out before the tool starts, so the tool reads the reset values.
    with.settings.sync();

    qint64 pid = 0;
    // Detached, the tool is not a child process; its pid is kept only for Process_IsAlive.
    if (!QProcess::startDetached(program, {}, with.programFolder, &pid)) {
        prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR"),
                        QStringLiteral("The separator tool ") + program +
                            QStringLiteral(" could not be started.     "));
        return SeparatorOutcome::ToolNotStarted;
    }
    // Set only after a successful start, so a failed start leaves no waiting to cancel.
    batch.SeparatorToolRunning = true;

    // The tool may take a while to come up: wait until it says it runs, or
    // has already ended, for a limited time.
    // Counted in the waits made, so the limit is the same whoever answers
    // the waits (the tests pass no real time).
    double waited = 0;
    bool said = false;
    while (batch.SeparatorToolRunning) {
        with.settings.sync();
        if (Key_Read(with.settings, kRunningKey) == kTrue) {
            said = true;
            break;
        }
        // A tool that ended without ever saying it runs leaves said false: the second loop is
        // skipped and its keys are read at once.
        if (!Process_IsAlive(pid))
            break;
        // With a limit of 20 and steps of 0.1 this allows about two hundred waits.
        if (waited >= kSeparatorToolStartSeconds) {
            batch.SeparatorToolRunning = false;
            prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR"),
                            QStringLiteral("The separator tool did not answer.     ") + kCrLf +
                                QStringLiteral("No separator was imported."));
            return SeparatorOutcome::ToolNotStarted;
        }
        // A click can only clear the flag during these waits, and the loop tests the flag next
        // time round.
        prompter.wait(0.1);
        waited += 0.1;
    }
    // Then as long as it runs (a tool that died without saying so ends it too).
    while (said && batch.SeparatorToolRunning && Process_IsAlive(pid)) {
        with.settings.sync();
        if (Key_Read(with.settings, kRunningKey) != kTrue)
            break;
        prompter.wait(0.25);
    }
    // Once the wait is cancelled, the tool's keys are not read at all.
    if (!batch.SeparatorToolRunning)
        return SeparatorOutcome::Cancelled;
    // Reads the values the tool wrote last.
    with.settings.sync();

    // Stays NoFile when the tool neither exited nor named a file to import.
    SeparatorOutcome outcome = SeparatorOutcome::NoFile;
    const QString fileName = Key_Read(with.settings, kFileNameKey);
    // The exit key is set back, so it is not taken for the next run's answer.
    if (Key_Read(with.settings, kExitKey) == kTrue) {
        Settings_SetText(with.settings, kExitKey, kFalse);
        outcome = SeparatorOutcome::ClosedWithout;
    } else if (!fileName.isEmpty() && Key_Read(with.settings, kImportKey) != kFalse) {
        // Only the file name part is checked against the list, case-sensitively.
        const QString name = QFileInfo(fileName).fileName();
        if (with.files.items().contains(name)) {
            prompter.inform(
                Prompter::Icon::Critical, QStringLiteral(" ERROR"),
                QStringLiteral("The separator file ") + name +
                    QStringLiteral(" already exists in the slideshow project and cannot be imported. "));
            outcome = SeparatorOutcome::AlreadyExists;
        } else if (SeparatorImage_Import(with, fileName)) {
            prompter.inform(
                Prompter::Icon::Information, QStringLiteral(" SUCCESS"),
                QStringLiteral("The separator file was succesfully added to the slideshow project...!"));
            outcome = SeparatorOutcome::Imported;
        } else {
            prompter.inform(Prompter::Icon::Critical, QStringLiteral(" FAILURE"),
                            QStringLiteral("Adding the separator file to the slideshow project failed...!"));
            outcome = SeparatorOutcome::ImportFailed;
        }
    }
    // Cleared on every path that gets past the waits, so the next click starts the tool anew
    // instead of cancelling.
    batch.SeparatorToolRunning = false;
    return outcome;
}
