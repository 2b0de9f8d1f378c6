// pelmark-cli: Pelmark's headless front end.

#include "app/appstate.h"
#include "app/clitools.h"
#include "app/programfolder.h"
#include "app/siteaddress.h"
#include "base/consoleprompter.h"
#include "base/helpers.h"
#include "base/settings.h"
#include "images/imageinfo.h"
#include "images/imagescan.h"
#include "layout/layouteditor.h"
#include "platform/fileops.h"
#include "platform/imagetypes.h"
#include "platform/paths.h"
#include "slideshow/displaycopies.h"
#include "slideshow/open.h"
#include "slideshow/save.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kUsage = "Usage: pelmark-cli [--yes | --no] COMMAND [FOLDER]\n"
                     "\n"
                     "Pelmark's headless front end: checks, repairs and saves slideshows from a script.\n"
                     "\n"
                     "Commands:\n"
                     "  open FOLDER   open the slideshow in FOLDER (its system files are checked and\n"
                     "                repaired as the program does) and report what was found\n"
                     "  save FOLDER   open the slideshow in FOLDER, then save it again\n"
                     "  demo-path     print the folder of the demo slideshow (made on first use)\n"
                     "  upload FOLDER [--dry-run] [--delete-obsolete]\n"
                     "         [--trust-certificate=SHA256] [--allow-unencrypted-password]\n"
                     "         [--trust-host-key=SHA256:...]\n"
                     "                upload the slideshow in FOLDER to its website (FTP settings\n"
                     "                file; password from PELMARK_FTP_PASSWORD or standard input);\n"
                     "                --dry-run prints what would be sent, replaced and deleted;\n"
                     "                --trust-certificate trusts the server's certificate with that\n"
                     "                SHA-256 fingerprint (one no authority vouches for);\n"
                     "                --trust-host-key adds an SFTP server (sftp://host) whose host\n"
                     "                key has that fingerprint to ~/.ssh/known_hosts (the SSH key's\n"
                     "                passphrase from PELMARK_SSH_PASSPHRASE or the terminal); the page is\n"
                     "                published last, only when all it needs arrived; Ctrl+C stops\n"
                     "                the upload and keeps the published page as it was\n"
                     "  image-info FOLDER\n"
                     "                the size of every image below FOLDER, one line each: path\n"
                     "                below FOLDER, width, height and bytes, separated by tabs;\n"
                     "                files that are no readable image are named on standard error\n"
                     "\n"
                     "Options:\n"
                     "  --yes        answer Yes (or OK) to every question\n"
                     "  --no         answer No (or Cancel) to every question\n"
                     "               (without either, each question takes its default button)\n"
                     "  --help       show this text\n"
                     "  --version    show the version\n"
                     "\n"
                     "Exit status: 0 on success, 1 when the command failed (image-info: when any file\n"
                     "could not be read), 2 for a wrong command line.\n";

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage_Error(const QString& message)
{
    std::fprintf(stderr, "pelmark-cli: %s\n\n%s", qPrintable(message), kUsage);
    return kExitUsage;
}

int Command_Failed(const QString& message)
{
    std::fprintf(stderr, "pelmark-cli: %s\n", qPrintable(message));
    return kExitFailed;
}

// The tools module (app/clitools.h), loaded once, on first use; it stays
// loaded to the end. Null, with the reason in *error, when it cannot be.
QString CliTools_Path()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
           QString::fromUtf8(CliTools::kRelativePath);
}

[[nodiscard]] QFunctionPointer CliTools_Resolve(const char* name, QString* error)
{
    static QLibrary library;
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        library.setFileName(CliTools_Path());
        loaded = library.load();
    });
    QFunctionPointer function = loaded ? library.resolve(name) : nullptr;
    if (!function && error)
        *error = QStringLiteral("the tools module could not be loaded: ") + library.errorString();
    return function;
}

// The copies a save makes: Pelmark's copy maker from the tools module, which
// is loaded only when a picture needs new copies (a slideshow saved before
// has them all).
class ToolsDisplayCopyMaker final : public DisplayCopyMaker
{
  public:
    using DisplayCopyMaker::DisplayCopyMaker;
    DisplayCopyOutcome make(const DisplayCopyJob& job) const override
    {
        DisplayCopyOutcome outcome;
        QString error;
        const auto makeCopies =
            reinterpret_cast<CliTools::MakeCopiesFunction>(CliTools_Resolve(CliTools::kMakeCopies, &error));
        if (!makeCopies) {
            outcome.reason = job.source + QStringLiteral(": ") + error;
            return outcome;
        }
        makeCopies(&job, &outcome);
        return outcome;
    }
    // The module encodes WebP with libwebp, which it is linked with: no need
    // to load it to know (asked on every save, when no picture may need it).
    bool makesWebp() const override { return true; }
};

void ProgramFolder_PrepareOrWarn()
{
    QString error;
    QStringList kept;
    if (!ProgramFolder_Prepare(&error, &kept))
        std::fprintf(stderr, "pelmark-cli: warning: the program folder %s could not be filled: %s\n",
                     qPrintable(Paths_ProgramFolder()), qPrintable(error));
    if (!kept.isEmpty())
        std::fprintf(stderr, "pelmark-cli: %s\n", qPrintable(ProgramFolder_KeptTemplatesText(kept)));
}

int Command_DemoPath()
{
    ProgramFolder_PrepareOrWarn();
    QString error;
    if (!DemoWebsite_CreateIfMissing(&error))
        return Command_Failed(QStringLiteral("the demo website could not be made: ") + error);
    std::printf("%s\n", qPrintable(DemoSlideshow_Path()));
    return 0;
}

// Opens the slideshow of folder as the main window's import command does and,
// when asked, saves it again; prints a short report.
int Command_OpenSave(const QString& folderArg, bool save, ConsolePrompter::Policy policy)
{
    const QString folder = QDir::cleanPath(QDir(folderArg).absolutePath());
    if (!QFileInfo(folder).isDir())
        return Command_Failed(QStringLiteral("no such folder: ") + folderArg);
    if (Folder_FindEntry(folder, QStringLiteral("_jas.js")).isEmpty())
        return Command_Failed(QStringLiteral("no _jas.js in ") + folder +
                              QStringLiteral(": not a slideshow folder"));
    ProgramFolder_PrepareOrWarn();

    ConsolePrompter prompter(policy);
    AppState app(prompter);
    DisplayCopyMaker_Attach(app, new ToolsDisplayCopyMaker);
    SiteAddress_Attach(SiteAddress_FromFtpData);
    PathSettings_Read(app);
    LayoutSettings_Read(app);
    app.FileInfoFontSize = FileInfoFontSize_Read(app.settings);

    // The windows the import would open or close are not here; the report
    // tells what they would have shown.
    bool repaired = false;
    AppSession* session = &app.session;
    QObject::connect(session, &AppSession::layoutEditorRequested, session, [&repaired] { repaired = true; });
    QObject::connect(session, &AppSession::closeRequested, session, [&app] { app.ProgramEnding = true; });
    // The layout choices are logic, not window: the import refreshes them here
    // too, so the stored gradient and layout settings follow the slideshow.
    QObject::connect(session, &AppSession::layoutChoicesRefreshRequested, session,
                     [&app] { LayoutChoices_Refresh(app); });

    app.File1.setPattern(ImageFile_Pattern());
    // Nothing else changes the folder while the command runs: it is read once.
    app.File1.setListingHeld(true);
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};

    const Result<> opened = SlideShowProject_Open(app, folder);
    const bool loaded = opened && JavaFileList_Load(app);
    const Result<> saved = loaded && save ? SlideShowProject_Save(app) : Result<>::success();

    std::printf("\nSlideshow: %s\n", qPrintable(folder));
    std::printf("Images in the folder: %d\n", int(app.File1.count()));
    std::printf("Images in the slideshow: %d\n", int(app.List1.count()));
    std::printf("Repairs made: %s\n", repaired ? "yes (please check the layout)" : "none");
    if (!opened)
        return Command_Failed(QStringLiteral("the slideshow could not be opened: ") + opened.reason);
    if (!loaded)
        return Command_Failed(
            QStringLiteral("the folder holds no image files (*.jpg, *.jpeg, *.gif, *.bmp, *.png)"));
    if (!saved)
        return Command_Failed(QStringLiteral("the slideshow was not saved: ") + saved.reason);
    std::printf("Result: %s\n", save ? "opened and saved" : "opened");
    return 0;
}

// Sizes from the header reader, which needs no image library and knows
// almost every JPEG, PNG, GIF and BMP; the tools module (and with it QtGui) is
// loaded only for a file whose header does not tell.
class CliImageSizeReader final : public ImageSizeReader
{
  public:
    // One open, one read of the head, the length from the same open file:
    // a run over a few hundred files is bound by reading them. A header not
    // complete within the head (a JPEG after a large EXIF block), or a file
    // that cannot be read so, goes the ordinary way.
    bool readSizeAndLength(const QString& path, QSize* size, qint64* bytes, QString* reason) const override
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st
            {
            };
            QByteArray head;
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                head.resize(qsizetype(std::min<qint64>(st.st_size, kHeadBytes)));
                qsizetype got = 0;
                while (got < head.size()) {
                    const ssize_t n = ::read(fd, head.data() + got, size_t(head.size() - got));
                    if (n <= 0)
                        break;
                    got += n;
                }
                head.resize(got);
            }
            ::close(fd);
            QBuffer buffer(&head);
            buffer.open(QIODevice::ReadOnly);
            ImageHeaderSize header;
            if (!head.isEmpty() && ImageHeader_SizeFrom(buffer, &header) && header.known) {
                *size = QSize(header.width, header.height);
                *bytes = st.st_size;
                return true;
            }
        }
        return ImageSizeReader::readSizeAndLength(path, size, bytes, reason);
    }

    bool readSize(const QString& path, QSize* size, QString* reason) const override
    {
        ImageHeaderSize header;
        const ImageInfo::Result read = ImageHeader_Size(path, &header);
        if (!read) {
            *reason = read.error;
            return false;
        }
        if (header.known) {
            *size = QSize(header.width, header.height);
            return true;
        }
        QString error;
        const auto imageSize =
            reinterpret_cast<CliTools::ImageSizeFunction>(CliTools_Resolve(CliTools::kImageSize, &error));
        if (!imageSize) {
            *reason = error;
            return false;
        }
        return imageSize(&path, size, reason);
    }

  private:
    static constexpr qint64 kHeadBytes = 64 * 1024;
};

// The sizes of every image file below folderArg, in the image properties
// window's order.
int Command_ImageInfo(const QString& folderArg)
{
    // The command belongs to the installation with its tools module: a copy
    // of the program without it says so at once, whatever the folder holds,
    // rather than only when a file needs the image library.
    if (!QFileInfo::exists(CliTools_Path()))
        return Command_Failed(QStringLiteral("the tools module could not be loaded: ") + CliTools_Path() +
                              QStringLiteral(": no such file"));
    const QString folder = QDir::cleanPath(QDir(folderArg).absolutePath());
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "pelmark-cli: no such folder: %s\n", qPrintable(folderArg));
        return 1;
    }
    QList<ImageScanFailure> failures;
    const QList<ImageRow> rows = ImageFolder_Scan(folder, CliImageSizeReader(), &failures);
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

int Command_Upload(const QStringList& words)
{
    QString error;
    const auto upload =
        reinterpret_cast<CliTools::UploadFunction>(CliTools_Resolve(CliTools::kUpload, &error));
    return upload ? upload(&words) : Command_Failed(error);
}

} // namespace

int main(int argc, char** argv)
{
    // A command reads and writes texts of megabytes that come and go one
    // after the other. Kept in the heap once freed (rather than mapped for
    // each and handed back at once), the memory of one is reused by the next
    // instead of being faulted in afresh, page by page: a fifth of the time
    // of opening a large slideshow went to those faults.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Pelmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelmark"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage_Error(QStringLiteral("no command given"));
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("pelmark-cli %s\n", qPrintable(Version_Text()));
        return 0;
    }

    ConsolePrompter::Policy policy = ConsolePrompter::Policy::DefaultButton;
    QStringList words;
    QStringList uploadOptions; // the upload's own, handed on to it
    for (const QString& arg : args) {
        if (arg == QStringLiteral("--dry-run") || arg == QStringLiteral("--delete-obsolete") ||
            arg.startsWith(QStringLiteral("--trust-certificate=")) ||
            arg.startsWith(QStringLiteral("--trust-host-key=")) ||
            arg == QStringLiteral("--allow-unencrypted-password"))
            uploadOptions.append(arg);
        else if (arg == QStringLiteral("--yes"))
            policy = ConsolePrompter::Policy::Yes;
        else if (arg == QStringLiteral("--no"))
            policy = ConsolePrompter::Policy::No;
        else if (arg.startsWith(QStringLiteral("--")))
            return Usage_Error(QStringLiteral("unknown option '%1'").arg(arg));
        else
            words.append(arg);
    }
    if (args.contains(QStringLiteral("--yes")) && args.contains(QStringLiteral("--no")))
        return Usage_Error(QStringLiteral("--yes and --no cannot be given together"));
    if (words.isEmpty())
        return Usage_Error(QStringLiteral("no command given"));

    const QString command = words.takeFirst();
    if (command == QStringLiteral("demo-path")) {
        if (!words.isEmpty())
            return Usage_Error(QStringLiteral("demo-path takes no folder"));
        return Command_DemoPath();
    }
    if (command == QStringLiteral("open") || command == QStringLiteral("save")) {
        if (words.size() != 1)
            return Usage_Error(QStringLiteral("%1 needs exactly one FOLDER").arg(command));
        return Command_OpenSave(words.first(), command == QStringLiteral("save"), policy);
    }
    if (command == QStringLiteral("image-info")) {
        if (words.size() != 1)
            return Usage_Error(QStringLiteral("image-info needs exactly one FOLDER"));
        return Command_ImageInfo(words.first());
    }
    if (command == QStringLiteral("upload")) {
        if (words.size() != 1)
            return Usage_Error(QStringLiteral("upload needs exactly one FOLDER"));
        ProgramFolder_PrepareOrWarn();
        return Command_Upload(QStringList{words.first()} + uploadOptions);
    }
    if (!uploadOptions.isEmpty())
        return Usage_Error(QStringLiteral("%1 belongs to upload").arg(uploadOptions.first()));
    return Usage_Error(QStringLiteral("unknown command '%1'").arg(command));
}
