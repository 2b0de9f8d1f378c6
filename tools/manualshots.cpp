// pelmark-manualshots: takes the user manual's screenshots from the running
// program. It starts Pelmark's windows on a fresh demo website in a scratch
// home (nothing of the user's is read or written), puts each window in the
// state the manual describes and saves it as a PNG into the folder given.
// Run it under a real X server (xvfb-run) so the fonts are those users see:
//   xvfb-run -a -s '-screen 0 1600x1000x24' pelmark-manualshots data/manual
#include "app/appstate.h"
#include "app/frmAbout.h"
#include "app/frmLoad.h"
#include "app/frmMain.h"
#include "app/frmPref.h"
#include "app/programfolder.h"
#include "app/prompter.h"
#include "colours/colours.h"
#include "colours/frmColor.h"
#include "layout/frmPHP.h"
#include "newshow/frmNew.h"
#include "preview/debugmenu.h"
#include "preview/frmWeb.h"
#include "slideshow/slideshowmenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Answers every question with its default button and shows nothing.
class ShotPrompter final : public Prompter
{
  public:
    Answer message(Icon, Buttons buttons, int defaultButton, const QString& title, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(title));
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void yield() override { QCoreApplication::processEvents(); }
    void wait(double) override { QCoreApplication::processEvents(); }
};

void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString g_out;
int g_failures = 0;

void save(QWidget* widget, const QString& name)
{
    settle();
    const QString path = QDir(g_out).filePath(name);
    if (!widget || !widget->grab().save(path, "PNG")) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// A menu of the menu bar, opened under its title, as the user sees it.
void saveMenu(frmMain* main, const char* objectName, const QString& name)
{
    auto* menu = main->findChild<QMenu*>(QLatin1String(objectName));
    if (!menu) {
        ++g_failures;
        return;
    }
    const QRect title = main->menuBar()->actionGeometry(menu->menuAction());
    menu->popup(main->menuBar()->mapToGlobal(title.bottomLeft()));
    save(menu, name);
    menu->hide();
}

template <typename T> T* windowOf(QWidget* parent)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    return parent ? parent->findChild<T*>() : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmark-manualshots OUTPUT_FOLDER\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_out);

    // A scratch home: the demo website, the program folder and the settings
    // are made new, so every run shows the same windows.
    QTemporaryDir scratch;
    const QString root = scratch.path();
    for (const char* sub : {"home/.config", "home/.cache", "home/.local/share", "pelmark"})
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/home/.cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/.local/share")));
    qputenv("PELMARK_HOME", QFile::encodeName(root + QStringLiteral("/pelmark")));

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationName(QStringLiteral("Pelmark"));
    QString error;
    if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    ShotPrompter prompter;
    AppState app(prompter);
    app.launcher.setDryRun(true);
    app.settings.write(QStringLiteral("OpenPathImg"), DemoSlideshow_Path());

    {
        frmLoad splash(app);
        splash.show();
        save(&splash, QStringLiteral("shot_frmLoad.png"));
        splash.hide();
    }

    auto* main = new frmMain(app);
    main->show();
    save(main, QStringLiteral("shot_frmMain_start.png"));
    SlideshowMenu_Import(app);
    settle();
    save(main, QStringLiteral("shot_frmMain_image.png"));
    saveMenu(main, "m_file", QStringLiteral("shot_menu_file.png"));
    saveMenu(main, "m_save", QStringLiteral("shot_menu_save.png"));
    saveMenu(main, "m_slideshow", QStringLiteral("shot_menu_slideshow.png"));
    saveMenu(main, "m_debug", QStringLiteral("shot_menu_debug.png"));
    saveMenu(main, "m_help", QStringLiteral("shot_menu_help.png"));

    if (auto* editor = main->findChild<QAction*>(QStringLiteral("SlideshowItem(4)"))) {
        editor->trigger();
        save(windowOf<frmPHP>(main), QStringLiteral("shot_frmPHP.png"));
        if (QWidget* w = windowOf<frmPHP>(main))
            w->close();
    }

    // The window as "Create New Slideshow..." opens it on a slideshow folder.
    {
        auto* create = new frmNew(app, main);
        create->show();
        save(create, QStringLiteral("shot_frmNew.png"));
        create->close();
    }

    if (auto* colours = main->findChild<QAction*>(QStringLiteral("SlideshowDebugItem(10)"))) {
        colours->trigger();
        if (auto* window = windowOf<frmColor>(main)) {
            window->model().sampleClick(5, true);
            window->model().sampleClick(4, false);
            window->model().programValueClick(6);
            window->model().entryEnter();
            save(window, QStringLiteral("shot_frmColor.png"));
            window->close();
        }
    }

    if (auto* manual = main->findChild<QAction*>(QStringLiteral("HelpItem(0)"))) {
        manual->trigger();
        if (auto* web = windowOf<frmWeb>(main)) {
            web->resize(900, 560);
            save(web, QStringLiteral("shot_frmWeb.png"));
            web->close();
        }
    }

    auto* about = new frmAbout(main);
    about->show();
    save(about, QStringLiteral("shot_frmAbout.png"));
    about->close();

    {
        auto* preferences = new frmPref(app, main);
        preferences->show();
        save(preferences, QStringLiteral("shot_frmPref.png"));
        preferences->close();
    }

    if (auto* mode = main->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))) {
        mode->click();
        settle();
        save(main, QStringLiteral("shot_frmMain_batch.png"));
        mode->click();
    }

    // The closing questions get their default answers; nothing is saved.
    app.SlideshowChanged = false;
    main->close();
    settle();
    return g_failures == 0 ? 0 : 1;
}
