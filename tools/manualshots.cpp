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
#include "base/prompter.h"
#include "colours/colours.h"
#include "colours/frmColor.h"
#include "images/frmImageInfo.h"
#include "images/thumbnailgrid.h"
#include "layout/frmPHP.h"
#include "legends/frmImg.h"
#include "legends/frmLegend.h"
#include "legends/legendmain.h"
#include "newshow/frmNew.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "preview/debugmenu.h"
#include "preview/frmWeb.h"
#include "slideshow/frmInsertOptions.h"
#include "slideshow/slideshowmenu.h"
#include "upload/frmPassword.h"
#include "upload/frmUpload.h"
#include "upload/ftpdata.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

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
    void wait(double) override { QCoreApplication::processEvents(); }
};

void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Where the pictures go and how many could not be taken; one per run.
struct Shots
{
    QString out;
    int failures = 0;

    void savePixmap(const QPixmap& picture, const QString& name)
    {
        const QString path = QDir(out).filePath(name);
        if (picture.isNull() || !picture.save(path, "PNG")) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(path));
            ++failures;
            return;
        }
        std::printf("%s\n", qPrintable(path));
    }

    void save(QWidget* widget, const QString& name)
    {
        settle();
        savePixmap(widget ? widget->grab() : QPixmap(), name);
    }

    // A menu of the menu bar, opened under its title, as the user sees it.
    void saveMenu(frmMain* main, const char* objectName, const QString& name)
    {
        auto* menu = main->findChild<QMenu*>(QLatin1String(objectName));
        if (!menu) {
            ++failures;
            return;
        }
        const QRect title = main->menuBar()->actionGeometry(menu->menuAction());
        menu->popup(main->menuBar()->mapToGlobal(title.bottomLeft()));
        save(menu, name);
        menu->hide();
    }

    // The thumbnail grid is one window per picture; the manual shows them
    // together, each where the grid placed it, on the desktop's grey.
    void saveThumbnails(const QString& name)
    {
        settle(600);
        QList<frmImg*> thumbs;
        QRect area;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* img = qobject_cast<frmImg*>(w);
                img && img->isVisible() && img->use() == SingleImageUse::Thumbnail) {
                thumbs.append(img);
                area = area.united(img->geometry());
            }
        if (thumbs.isEmpty()) {
            savePixmap(QPixmap(), name);
            return;
        }
        const int margin = 8;
        QPixmap picture(area.size() + QSize(2 * margin, 2 * margin));
        picture.fill(QColor(0x80, 0x80, 0x80));
        QPainter painter(&picture);
        for (frmImg* img : thumbs)
            painter.drawPixmap(img->geometry().topLeft() - area.topLeft() + QPoint(margin, margin),
                               img->grab());
        painter.end();
        savePixmap(picture, name);
    }
};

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
    Shots shots{QDir(QString::fromLocal8Bit(argv[1])).absolutePath()};
    QDir().mkpath(shots.out);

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
        shots.save(&splash, QStringLiteral("shot_frmLoad.png"));
        splash.hide();
    }

    auto* main = new frmMain(app);
    main->show();
    shots.save(main, QStringLiteral("shot_frmMain_start.png"));
    SlideshowMenu_Import(app);
    settle();
    shots.save(main, QStringLiteral("shot_frmMain_image.png"));
    shots.saveMenu(main, "m_file", QStringLiteral("shot_menu_file.png"));
    shots.saveMenu(main, "m_save", QStringLiteral("shot_menu_save.png"));
    shots.saveMenu(main, "m_slideshow", QStringLiteral("shot_menu_slideshow.png"));
    shots.saveMenu(main, "m_debug", QStringLiteral("shot_menu_debug.png"));
    shots.saveMenu(main, "m_help", QStringLiteral("shot_menu_help.png"));

    if (auto* editor = main->findChild<QAction*>(QStringLiteral("SlideshowItem(4)"))) {
        editor->trigger();
        shots.save(windowOf<frmPHP>(main), QStringLiteral("shot_frmPHP.png"));
        // The image properties open from the layout editor and fill in the
        // background; the picture waits for the whole demo slideshow.
        if (auto* layout = windowOf<frmPHP>(main)) {
            if (auto* info = layout->findChild<QPushButton*>(QStringLiteral("cmdImageInfo"))) {
                info->click();
                if (auto* properties = layout->findChild<frmImageInfo*>()) {
                    QEventLoop loop;
                    QObject::connect(properties, &frmImageInfo::filled, &loop, &QEventLoop::quit);
                    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
                    if (properties->scanning())
                        loop.exec();
                    shots.save(properties, QStringLiteral("shot_frmImageInfo.png"));
                }
                info->click();
            }
            layout->close();
        }
    }

    // The legend editor with the second image's legend in its box.
    {
        frmLegend* legends = LegendEditor_Show(app, main);
        if (auto* table = legends->findChild<QTreeWidget*>(QStringLiteral("lvwLegend"));
            table && table->topLevelItemCount() > 1) {
            table->setCurrentItem(table->topLevelItem(1));
            legends->lineClicked(1);
        }
        // The row's preview is a window of its own; the manual shows the editor.
        settle();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* img = qobject_cast<frmImg*>(w); img && img->use() == SingleImageUse::EditorPreview)
                img->hide();
        shots.save(legends, QStringLiteral("shot_frmLegend.png"));
        // Nothing was edited; hiding skips the editor's closing questions.
        app.SlideshowChanged = false;
        legends->hide();
        legends->deleteLater();
        ImgGrid_Clear(app);
        settle();
    }

    // The thumbnails of every slideshow entry; a click on the second one
    // enlarges it into the single image window with its legend and buttons,
    // the use in which the window shows the most.
    if (auto* show = main->findChild<QPushButton*>(QStringLiteral("cmdImgThumbnails(2)"))) {
        app.List1.selectAll(true);
        show->click();
        shots.saveThumbnails(QStringLiteral("shot_thumbnails.png"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* img = qobject_cast<frmImg*>(w); img && img->isVisible() &&
                                                      img->use() == SingleImageUse::Thumbnail &&
                                                      img->tag() == QStringLiteral("2")) {
                img->pictureClicked(Qt::LeftButton, Qt::NoModifier);
                // The grid's small picture would look coarse this large.
                img->loadPicture();
                shots.save(img, QStringLiteral("shot_frmImg.png"));
                break;
            }
        ImgGrid_Clear(app);
        app.List1.selectAll(false);
        settle();
    }

    // Two image files chosen for the slideshow, the second entry the current one.
    if (app.File1.count() > 2 && app.List1.count() > 2) {
        app.List1.selectAll(false);
        app.List1.setSelected(1, true);
        app.File1.selectAll(false);
        app.File1.setSelected(0, true);
        app.File1.setSelected(2, true);
        auto* insert = new frmInsertOptions(app, main);
        insert->show();
        shots.save(insert, QStringLiteral("shot_frmInsertOptions.png"));
        insert->hide();
        insert->deleteLater();
        app.File1.selectAll(false);
        settle();
    }

    // The upload window reads the website's record from the FTP settings
    // file; the demo website gets one made up for the picture.
    {
        const QString slideshow = DemoSlideshow_Path();
        const QString website = QDir(Paths_WebsitesFolder()).relativeFilePath(slideshow).section(u'/', 0, 0);
        QDir().mkpath(FtpData_Folder(app));
        QString writeError;
        if (!TextFile_Write(
                FtpData_PlainPath(app),
                QStringLiteral("\\\\\r\n") + website +
                    QStringLiteral("\r\nwww.example.org\r\nftp.example.org\r\nwebmaster\r\n\u00a7\u00a7"),
                &writeError))
            qWarning("pelmark-manualshots: the FTP settings file could not be written: %s",
                     qPrintable(writeError));
        if (frmUpload* upload = UploadWindow_Show(app, slideshow, main)) {
            shots.save(upload, QStringLiteral("shot_frmUpload.png"));
            upload->close();
        }
        auto* password = new frmPassword(main);
        password->show();
        shots.save(password, QStringLiteral("shot_frmPassword.png"));
        password->hide();
        password->deleteLater();
        settle();
    }

    // The window as "Create New Slideshow..." opens it on a slideshow folder.
    {
        auto* create = new frmNew(app, main);
        create->show();
        shots.save(create, QStringLiteral("shot_frmNew.png"));
        create->close();
    }

    if (auto* colours = main->findChild<QAction*>(QStringLiteral("SlideshowDebugItem(10)"))) {
        colours->trigger();
        if (auto* window = windowOf<frmColor>(main)) {
            window->model().sampleClick(5, true);
            window->model().sampleClick(4, false);
            window->model().programValueClick(6);
            window->model().entryEnter();
            shots.save(window, QStringLiteral("shot_frmColor.png"));
            window->close();
        }
    }

    if (auto* manual = main->findChild<QAction*>(QStringLiteral("HelpItem(0)"))) {
        manual->trigger();
        if (auto* web = windowOf<frmWeb>(main)) {
            web->resize(900, 560);
            shots.save(web, QStringLiteral("shot_frmWeb.png"));
            web->close();
        }
    }

    auto* about = new frmAbout(main);
    about->show();
    shots.save(about, QStringLiteral("shot_frmAbout.png"));
    about->close();

    {
        auto* preferences = new frmPref(app, main);
        preferences->show();
        shots.save(preferences, QStringLiteral("shot_frmPref.png"));
        preferences->close();
    }

    if (auto* mode = main->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))) {
        mode->click();
        settle();
        shots.save(main, QStringLiteral("shot_frmMain_batch.png"));
        mode->click();
    }

    // The closing questions get their default answers; nothing is saved.
    app.SlideshowChanged = false;
    main->close();
    settle();
    return shots.failures == 0 ? 0 : 1;
}
