// The tools module of pelmark-cli: the commands that need the image library
// or the FTP client, loaded only when one of them runs (app/clitools.h).

#include "app/clitools.h"

#include "app/uploadcalls.h"
#include "images/guidisplaycopies.h"
#include "images/guiimagesize.h"
#include "upload/uploadcli.h"

#include <cstdio>
#include <type_traits>

extern "C" Q_DECL_EXPORT bool PelmarkCliTools_ImageSize(const QString* path, QSize* size, QString* reason)
{
    return QtImageSizeReader().readSize(*path, size, reason);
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

extern "C" Q_DECL_EXPORT void PelmarkCliTools_MakeCopies(const DisplayCopyJob* job,
                                                         DisplayCopyOutcome* outcome)
{
    // A maker per picture: it holds no state, costs nothing to make, and so
    // no object of this module outlives the worker thread that used it.
    const GuiDisplayCopyMaker maker;
    *outcome = maker.make(*job);
}

// Each entry point keeps the type app/clitools.h gives its name: pelmark-cli
// calls it through that type.
static_assert(std::is_same_v<decltype(&PelmarkCliTools_ImageSize), CliTools::ImageSizeFunction>);
static_assert(std::is_same_v<decltype(&PelmarkCliTools_Upload), CliTools::UploadFunction>);
static_assert(std::is_same_v<decltype(&PelmarkCliTools_MakeCopies), CliTools::MakeCopiesFunction>);
