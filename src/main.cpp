// pelmark: the desktop application.

#include "base/appstate.h"
#include "app/frmLoad.h"
#include "app/frmMain.h"
#include "app/guiprompter.h"
#include "base/helpers.h"
#include "app/programfolder.h"
#include "app/siteaddress.h"
#include "images/guidisplaycopies.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before any window system is needed, so it works on a bare console.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pelmark %s\n", qPrintable(Version_Text()));
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationVersion(Version_Text());
    const QStringList arguments = QApplication::arguments();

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
        prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR !"), problems.join(QStringLiteral("\r\n")));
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
    const int result = QApplication::exec();
    // A main window still open (the program was asked to quit) goes before the
    // state it shows.
    if (!mainWindow)
        mainWindow = splash.mainWindow();
    delete mainWindow.data();
    return result;
}
