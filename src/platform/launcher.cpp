#include "platform/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool ProgramLauncher::start(const QString& program, const QStringList& arguments,
                            const QString& workingFolder)
{
    m_requests.append({program, arguments, workingFolder});
    emit startRequested(program, arguments, workingFolder);
    if (m_dryRun)
        return true;
    return QProcess::startDetached(program, arguments, workingFolder);
}

QString HelperProgram_Find(const QString& programFolder, const QString& name)
{
    if (!programFolder.isEmpty()) {
        const QFileInfo own(QDir(programFolder).filePath(name));
        if (own.isFile() && own.isExecutable())
            return own.absoluteFilePath();
    }
    // The helpers are built and installed beside pelmark, which need not be on
    // the PATH (a build folder, ./run.sh). Only pelmark itself looks there:
    // another program in that folder (a test) must not find them by chance.
    if (QCoreApplication::instance() &&
        QFileInfo(QCoreApplication::applicationFilePath()).fileName() == QLatin1String("pelmark")) {
        const QString bin = QCoreApplication::applicationDirPath();
        // Installed, they sit in pelmark's own libexec folder; in a build
        // folder, beside pelmark.
        for (const QString& path :
             {QString(bin + QStringLiteral("/../libexec/pelmark/") + name), QString(bin + u'/' + name)}) {
            const QFileInfo helper(path);
            if (helper.isFile() && helper.isExecutable())
                return helper.absoluteFilePath();
        }
    }
    return QStandardPaths::findExecutable(name);
}

HelperStart HelperProgram_Start(ProgramLauncher& launcher, const QString& programFolder, const QString& name,
                                const QStringList& arguments)
{
    HelperStart result;
    result.program = HelperProgram_Find(programFolder, name);
    if (result.program.isEmpty()) {
        result.program = name;
        result.outcome = HelperStart::Outcome::Missing;
        return result;
    }
    result.outcome = launcher.start(result.program, arguments, programFolder)
                         ? HelperStart::Outcome::Started
                         : HelperStart::Outcome::NotStarted;
    return result;
}
