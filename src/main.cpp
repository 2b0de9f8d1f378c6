// pelmark: the desktop application.

#include "app/appstate.h"
#include "app/frmLoad.h"
#include "app/frmMain.h"
#include "app/guidesktop.h"
#include "app/guiinstance.h"
#include "app/guiprompter.h"
#include "app/programfolder.h"
#include "app/siteaddress.h"
#include "base/helpers.h"
#include "images/guidisplaycopies.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char kUsage[] = "Usage: pelmark [--no-splash] [FOLDER]\n"
                      "Build, edit, preview and upload image slideshows for websites.\n"
                      "\n"
                      "  FOLDER       open this folder; a slideshow folder (one with _jas.js) is\n"
                      "               imported as by Slideshow > Import Data From Javascript...\n"
                      "               (a file stands for the folder it is in)\n"
                      "  --no-splash  start without the splash window\n"
                      "  -h, --help   show this help and exit\n"
                      "  --version    show the version and exit\n"
                      "\n"
                      "When Pelmark is running already, it opens FOLDER (or comes to the front)\n"
                      "and this start ends. The headless tools are in pelmark-cli (pelmark-cli --help).\n";

// The folder the command line asks for: the one folder or file named (a
// file manager's launcher may pass files); empty for none. Any option
// Pelmark does not know, or a path that is not there, is an error.
bool CommandLine_Folder(const QStringList& arguments, QString* folder, QString* error)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--no-splash"))
            continue;
        if (argument.startsWith(u'-')) {
            *error = QStringLiteral("unknown option: ") + argument;
            return false;
        }
        // The first path counts; a launcher given several opens the first.
        if (!folder->isEmpty())
            continue;
        const QFileInfo info(argument);
        if (!info.exists()) {
            *error = QStringLiteral("no such folder: ") + argument;
            return false;
        }
        *folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
    return true;
}

QIcon Program_Icon()
{
    const QString id = QStringLiteral("org.pelmark.Pelmark");
    QIcon icon = QIcon::fromTheme(id);
    if (!icon.isNull())
        return icon;
    // Not installed in the icon theme: the icons beside the program, in the
    // installed tree or in the build tree.
    const QString bin = QApplication::applicationDirPath();
    for (const QString& path :
         {QString(bin + QStringLiteral("/../share/icons/hicolor/scalable/apps/") + id +
                  QStringLiteral(".svg")),
          QString(bin + QStringLiteral("/../icons/256x256/") + id + QStringLiteral(".png"))}) {
        if (QFileInfo::exists(path))
            return QIcon(path);
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is needed, so it works on a bare console.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pelmark %s\n", qPrintable(Version_Text()));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationVersion(Version_Text());
    // The title bar, the task bar and a Wayland shell match the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pelmark.Pelmark"));
    QApplication::setWindowIcon(Program_Icon());
    // The desktop's style (or the one -style names), with the underline of
    // the buttons' Alt keys.
    QApplication::setStyle(new MnemonicStyle(QApplication::style()->name()));
    const QStringList arguments = QApplication::arguments();

    QString folder;
    QString commandLineError;
    if (!CommandLine_Folder(arguments, &folder, &commandLineError)) {
        std::fprintf(stderr, "pelmark: %s\n%s", qPrintable(commandLineError), kUsage);
        return 2;
    }

    // A Pelmark that runs already takes the folder; this start ends.
    if (SingleInstance::handOver(folder))
        return 0;
    SingleInstance instance;
    if (!instance.listen())
        std::fprintf(stderr, "pelmark: cannot listen on %s; a second start will open a second window\n",
                     qPrintable(SingleInstance::serverName()));

    GuiPrompter prompter;

    // The program folder (templates, manual) and the demo website are made
    // before anything reads them. A failure is told, and the program still
    // starts: folder navigation and batch work do not need them.
    QStringList problems;
    QString error;
    QStringList keptTemplates;
    if (!ProgramFolder_Prepare(&error, &keptTemplates))
        problems.append(error);
    error.clear();
    if (!DemoWebsite_CreateIfMissing(&error))
        problems.append(error);
    for (const QString& problem : std::as_const(problems))
        std::fprintf(stderr, "pelmark: %s\n", qPrintable(problem));
    if (!problems.isEmpty())
        prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR !"),
                        problems.join(QStringLiteral("\r\n")));
    if (!keptTemplates.isEmpty())
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" TEMPLATES KEPT !"),
                        ProgramFolder_KeptTemplatesText(keptTemplates));

    AppState state(prompter);
    DisplayCopyMaker_Attach(state, new GuiDisplayCopyMaker);
    SiteAddress_Attach(SiteAddress_FromFtpData);

    QPointer<frmMain> mainWindow;
    frmLoad splash(state);
    if (arguments.contains(QStringLiteral("--no-splash"))) {
        mainWindow = new frmMain(state);
        mainWindow->show();
    } else {
        splash.startUp();
    }
    // The folder of the command line, and those of later starts, open once
    // the main window is there (after the splash).
    QStringList pending;
    if (!folder.isEmpty())
        pending.append(folder);
    QTimer opener;
    opener.setInterval(100);
    const auto openPending = [&] {
        frmMain* window = mainWindow ? mainWindow.data() : splash.mainWindow();
        // Not in the middle of a question: the folder waits until it is answered.
        if (!window || !window->isVisible() || pending.isEmpty() || QApplication::activeModalWidget())
            return;
        opener.stop();
        const QStringList folders = std::exchange(pending, {});
        for (const QString& f : folders)
            window->openFolder(f);
    };
    QObject::connect(&opener, &QTimer::timeout, &app, openPending);
    QObject::connect(&instance, &SingleInstance::folderRequested, &app, [&](const QString& requested) {
        if (frmMain* window = mainWindow ? mainWindow.data() : splash.mainWindow()) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
        if (!requested.isEmpty())
            pending.append(requested);
        if (!pending.isEmpty())
            opener.start();
    });
    if (!pending.isEmpty())
        opener.start();
    const int result = QApplication::exec();
    // A main window still open (the program was asked to quit) goes before the
    // state it shows.
    if (!mainWindow)
        mainWindow = splash.mainWindow();
    delete mainWindow.data();
    return result;
}
