// Running a program the way a user does (pelmark-cli above all) and taking a
// whole folder's picture before and after, for the tests that check what a
// run did and did not touch.
#pragma once

#include "testenv.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a finished run left: its exit code (-1 after a crash, -2 when it did
// not start or did not end in time and was killed) and what it wrote.
struct ProcessRun
{
    int exitCode = -2;
    QString out;
    QString err;
};

struct ProcessRunOptions
{
    QByteArray input; // written to standard input, which is then closed
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    int timeoutMs = 120000;
};

inline ProcessRun Process_Run(const QString& program, const QStringList& args,
                              const ProcessRunOptions& options = {})
{
    QProcess p;
    p.setProcessEnvironment(options.environment);
    p.start(program, args);
    ProcessRun r;
    if (!p.waitForStarted(30000))
        return r;
    p.write(options.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(options.timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

#ifdef PELMARK_BIN_DIR
// pelmark-cli as built, in the test's own home and program folder.
inline ProcessRun Cli_Run(const QStringList& args, const ProcessRunOptions& options = {})
{
    return Process_Run(QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli"), args, options);
}
#endif

// Every file below folder (hidden ones too) with its bytes, by path relative
// to folder.
using FolderSnapshot = QMap<QString, QByteArray>;

inline FolderSnapshot Folder_Snapshot(const QString& folder)
{
    FolderSnapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}
