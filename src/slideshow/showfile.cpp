/*
 * Shows a file or a text in an external text viewer by way of a scratch copy in the debug folder.
 * ShowFile_NotePadPlus makes that folder, then either clears the scratch files or builds the text
 * to show: the given text, or the file's lines joined again with CR LF. It can put a bracketed
 * header with comment, date, line count and source in front, writes the result to a randomly
 * numbered DUMMY_n.TXT, and offers it first to the prompter, then to the viewer program.
 * TextViewer_Program picks that program and TextViewer_Arguments adds its language switch. Each
 * failure ends in one critical message and stops the call.
 */
#include "slideshow/showfile.h"

#include "base/prompter.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

using Text::kCrLf;
// The highest scratch number: the clean-up tries every number from 0 up to it, and new scratch
// files draw 1 to it.
constexpr int kLastScratchNumber = 1000;

QString Scratch_Name(int n)
{
    return QStringLiteral("DUMMY_%1.TXT").arg(n);
}

void Scratch_RemoveAll(const QString& folder)
{
    const QDir dir(folder);
    // Each of the 1001 names is checked instead of listing the folder, so only files with exactly
    // these names go; a failed remove is ignored.
    for (int i = 0; i <= kLastScratchNumber; ++i) {
        const QString path = dir.filePath(Scratch_Name(i));
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
}

bool Viewer_IsNotepadPlus(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    // The file name alone is compared, case-insensitively, so a full path or "Notepad++.EXE"
    // matches too; any other program gets no language switch.
    return name.compare(QStringLiteral("notepad++"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("notepad++.exe"), Qt::CaseInsensitive) == 0;
}

// The program as it will be started: an absolute path, or found on the PATH;
// empty when it is neither.
QString Viewer_Resolve(const QString& program)
{
    // A name with a slash is taken as a path and must be executable as given; a bare name is
    // looked up on the PATH.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

// Blanks and CR LF pairs off both ends.
QString Text_TrimBreaks(const QString& text)
{
    return Text_Clean(text, true, true, false, false);
}

int Text_LineCount(const QString& text)
{
    // An empty text counts as no lines.
    return text.isEmpty() ? 0 : int(TextFile_SplitLines(text).size());
}

void ShowFile_Error(Prompter& prompter, const QString& detail)
{
    prompter.message(Prompter::Icon::Critical, Prompter::Buttons::Ok, 1, QStringLiteral(" ERROR !"),
                     QStringLiteral("ERROR in Procedure: ShowFile_NotePadPlus") + kCrLf + kCrLf + detail);
}

} // namespace

QString TextViewer_Program(const SettingsStore& settings)
{
    // A non-blank setting wins, trimmed. Of the fallbacks only notepad++ is checked on the PATH;
    // xdg-open is returned unchecked, and Viewer_Resolve reports it later if it is missing.
    const QString configured = Settings_Text(settings, SettingKey::TextViewer).trimmed();
    if (!configured.isEmpty())
        return configured;
    if (!QStandardPaths::findExecutable(QStringLiteral("notepad++")).isEmpty())
        return QStringLiteral("notepad++");
    return QStringLiteral("xdg-open");
}

QStringList TextViewer_Arguments(const QString& program, const QString& scratchFile, const QString& language)
{
    QStringList args{scratchFile};
    if (!Viewer_IsNotepadPlus(program))
        return args;
    // Built once. The keys are exact and case-sensitive: "HTML" or "JS" get -lnormal.
    static const QHash<QString, QString> switches{{QStringLiteral("html"), QStringLiteral("-lhtml")},
                                                  {QStringLiteral("php"), QStringLiteral("-lphp")},
                                                  {QStringLiteral("vb"), QStringLiteral("-lvb")},
                                                  {QStringLiteral("css"), QStringLiteral("-lcss")},
                                                  {QStringLiteral("js"), QStringLiteral("-ljavascript")},
                                                  {QStringLiteral("n"), QStringLiteral("-ltex")}};
    args.append(switches.value(language, QStringLiteral("-lnormal")));
    return args;
}

void ShowFile_NotePadPlus(const TextViewer& viewer, const QString& filePath, const QString& text,
                          const QString& language, bool cleanUp, const QString& comment)
{
    const QString debugFolder = Paths_DebugFolder();
    if (!QDir().mkpath(debugFolder)) {
        ShowFile_Error(viewer.prompter, debugFolder);
        return;
    }
    // The clean-up needs no viewer: it runs at exit even where none is installed.
    if ((filePath.isEmpty() && text.isEmpty()) || cleanUp) {
        Scratch_RemoveAll(debugFolder);
        return;
    }

    // A text without a path is trimmed here; with a path, a non-empty text is shown instead of the
    // file; only with a path and no text is the file read.
    QString shown;
    if (filePath.isEmpty()) {
        shown = Text_TrimBreaks(text);
    } else if (!text.isEmpty()) {
        shown = text;
    } else {
        QStringList lines;
        // A missing path, a folder and a failed read all give the same "Does not exist !" message.
        if (!QFileInfo(filePath).isFile() || !TextFile_ReadLines(filePath, lines, false)) {
            ShowFile_Error(viewer.prompter, filePath + kCrLf + QStringLiteral("Does not exist !"));
            return;
        }
        for (const QString& line : lines)
            shown += line + kCrLf;
        shown = Text_TrimBreaks(shown);
    }

    if (!comment.isEmpty()) {
        // A text's header uses "Name: value"; a file's uses "Name = value" and names the file as
        // its source.
        const QString now = QLocale::system().toString(QDateTime::currentDateTime(),
                                                       QStringLiteral("dddd dd. MMMM yyyy - hh:mm:ss"));
        // The lines are counted in the shown text before the header is added, so the header's own
        // lines are not included.
        const QString lines = QString::number(Text_LineCount(shown));
        QString header = QStringLiteral("[Comment = ") + comment + QStringLiteral("]") + kCrLf;
        if (filePath.isEmpty()) {
            header += QStringLiteral("[Date: ") + now + QStringLiteral("]") + kCrLf +
                      QStringLiteral("[Code: ") + lines + QStringLiteral(" Lines]") + kCrLf +
                      QStringLiteral("[Source: Text String]") + kCrLf;
        } else {
            header += QStringLiteral("[Date = ") + now + QStringLiteral("]") + kCrLf +
                      QStringLiteral("[Code = ") + lines + QStringLiteral(" Lines]") + kCrLf +
                      QStringLiteral("[Source = ") + filePath + QStringLiteral("]") + kCrLf;
        }
        // A blank line separates the header from the text.
        shown = header + kCrLf + shown;
    }

    // Two calls can draw the same number and then write to the same name.
    const int n = int(QRandomGenerator::global()->bounded(1, kLastScratchNumber + 1));
    const QString scratch = QDir(debugFolder).filePath(Scratch_Name(n));
    QString error;
    // The whole text, header included, is trimmed of blanks and CR LF at both ends once more
    // before it is written.
    if (!TextFile_Write(scratch, Text_TrimBreaks(shown), &error)) {
        ShowFile_Error(viewer.prompter, scratch + kCrLf + error);
        return;
    }
    // pelmark-cli has no desktop: its prompter prints where the text is.
    if (viewer.prompter.presentTextFile(scratch))
        return;
    // Only when the prompter did not present the file is a viewer looked for.
    const QString program = TextViewer_Program(viewer.settings);
    // The program's own name, not the resolved path, goes into the messages and decides the
    // notepad++ switch.
    const QString resolved = Viewer_Resolve(program);
    if (resolved.isEmpty()) {
        QFile::remove(scratch); // nobody will look at it
        ShowFile_Error(viewer.prompter, program + QStringLiteral(" cannot be located!"));
        return;
    }
    // An argument list, never a command line: no shell sees the file's name.
    if (!viewer.launcher.start(resolved, TextViewer_Arguments(program, scratch, language), debugFolder))
        ShowFile_Error(viewer.prompter, program + QStringLiteral(" could not be started!"));
}
