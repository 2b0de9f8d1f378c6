// The tools module of pelmark-cli: the commands that need the image library
// or the FTP client, loaded only when one of them runs (app/clitools.h).

#include "app/clitools.h"
#include "images/guidisplaycopies.h"
#include "images/guiimagesize.h"
#include "images/imagescan.h"
#include "upload/uploadcli.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <type_traits>

extern "C" Q_DECL_EXPORT int PelmarkCliTools_ImageInfo(const QString* folderArg)
{
    const QString folder = QDir::cleanPath(QDir(*folderArg).absolutePath());
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "pelmark-cli: no such folder: %s\n", qPrintable(*folderArg));
        return 1;
    }
    QList<ImageScanFailure> failures;
    const QList<ImageRow> rows = ImageFolder_Scan(folder, QtImageSizeReader(), &failures);
    QByteArray out;
    out.reserve(rows.size() * 48);
    for (const ImageRow& row : rows) {
        out += row.RelativePath.toUtf8();
        out += '\t' + QByteArray::number(row.Width) + '\t' + QByteArray::number(row.Height) + '\t' +
               QByteArray::number(row.Size) + '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    for (const ImageScanFailure& failure : failures)
        std::fprintf(stderr, "%s: %s\n", failure.RelativePath.toUtf8().constData(),
                     failure.Reason.toUtf8().constData());
    return failures.isEmpty() ? 0 : 1;
}

extern "C" Q_DECL_EXPORT int PelmarkCliTools_Upload(const QStringList* words)
{
    UploadCommand command;
    QStringList folders;
    for (const QString& word : *words) {
        if (word == QLatin1String("--dry-run"))
            command.dryRun = true;
        else if (word == QLatin1String("--delete-obsolete"))
            command.deleteObsolete = true;
        else if (word.startsWith(QLatin1String("--trust-certificate=")))
            command.trustCertificate = word.mid(20);
        else if (word.startsWith(QLatin1String("--trust-host-key=")))
            command.trustHostKey = word.mid(17);
        else if (word == QLatin1String("--allow-unencrypted-password"))
            command.allowUnencrypted = true;
        else if (word.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "pelmark-cli: unknown option '%s'\n", qPrintable(word));
            return 2;
        } else
            folders << word;
    }
    if (folders.size() != 1) {
        std::fprintf(stderr, "pelmark-cli: upload needs exactly one FOLDER\n");
        return 2;
    }
    command.folder = folders.first();
    return Upload_CommandLine(command);
}

extern "C" Q_DECL_EXPORT void PelmarkCliTools_MakeCopies(const DisplayCopyJob* job, DisplayCopyOutcome* outcome)
{
    // A maker per picture: it holds no state, costs nothing to make, and so
    // no object of this module outlives the worker thread that used it.
    const GuiDisplayCopyMaker maker;
    *outcome = maker.make(*job);
}

// Each entry point keeps the type app/clitools.h gives its name: pelmark-cli
// calls it through that type.
static_assert(std::is_same_v<decltype(&PelmarkCliTools_ImageInfo), CliTools::ImageInfoFunction>);
static_assert(std::is_same_v<decltype(&PelmarkCliTools_Upload), CliTools::UploadFunction>);
static_assert(std::is_same_v<decltype(&PelmarkCliTools_MakeCopies), CliTools::MakeCopiesFunction>);
