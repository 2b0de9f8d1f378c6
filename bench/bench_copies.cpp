// Display copies against vipsthumbnail, and the cost of a save whose copies
// are up to date.
//
//   ninja -C BUILD bench_copies && BUILD/bin/bench_copies [PHOTOS] [SHOW]
//
// PHOTOS (default 200) camera-size JPEGs (3000 x 2000, every third one
// portrait) get their thumbnail and both display copies, once by Pelmark (on
// as many threads as cores) and once by vipsthumbnail making the same three
// sizes (as many processes at a time as cores). Then a slideshow of SHOW
// (default 300) pictures is saved twice: the first save makes the copies, the
// second only checks them, and is timed against a save without copies.

#include "app/appstate.h"
#include "app/programfolder.h"
#include "base/prompter.h"
#include "slideshow/displaycopies.h"
#include "images/guidisplaycopies.h"
#include "platform/paths.h"
#include "slideshow/open.h"
#include "slideshow/save.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

class QuietPrompter final : public Prompter
{
public:
    Answer message(Icon, Buttons buttons, int defaultButton, const QString&, const QString&) override
    {
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void wait(double) override {}
};

QImage cameraPhoto(int index, bool portrait)
{
    const int w = portrait ? 2000 : 3000;
    const int h = portrait ? 3000 : 2000;
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(500 + index);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int grain = int(random.bounded(17u)) - 8;
            line[x] = qRgb(qBound(0, 60 + y * 90 / h + grain, 255), qBound(0, 80 + x * 60 / w + grain, 255),
                           qBound(0, 150 - y * 60 / h + grain, 255));
        }
    }
    QPainter(&image).fillRect(w / 3, h / 3, w / 4, h / 5, QColor::fromHsv(index * 29 % 360, 180, 220));
    return image;
}

// Runs the commands, as many at a time as cores; false when one fails.
bool runAll(const QList<QStringList>& commands)
{
    const int lanes = qMax(1, QThread::idealThreadCount());
    QList<QProcess*> running;
    bool ok = true;
    qsizetype next = 0;
    while (next < commands.size() || !running.isEmpty()) {
        while (running.size() < lanes && next < commands.size()) {
            auto* p = new QProcess;
            const QStringList& c = commands.at(next++);
            p->start(c.first(), c.mid(1));
            running.append(p);
        }
        QProcess* first = running.takeFirst();
        first->waitForFinished(-1);
        ok = ok && first->exitCode() == 0;
        delete first;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    const QString root = sandbox.path();
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/home/.cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/.local/share")));
    qputenv("PELMARK_HOME", QFile::encodeName(root + QStringLiteral("/pelmark")));
    QDir().mkpath(root + QStringLiteral("/home"));
    QCoreApplication application(argc, argv);
    const int photos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    const int showSize = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 300;

    QString error;
    if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error)) {
        std::fprintf(stderr, "bench_copies: cannot prepare the templates: %s\n", qPrintable(error));
        return 1;
    }
    // The demo slideshow with its pictures replaced by camera photos (made
    // once, copied under new names up to the size of the slideshow).
    const QString show = root + QStringLiteral("/show/");
    QDir().mkpath(show);
    const QDir demo(DemoSlideshow_Path());
    for (const QFileInfo& info : demo.entryInfoList(QDir::Files))
        if (!info.fileName().endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
            QFile::copy(info.filePath(), show + info.fileName());
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), demo.filePath(QStringLiteral("_layout")), show});
    const int distinct = qMin(photos, 40);
    QStringList names;
    std::printf("making %d camera photos...\n", distinct);
    for (int i = 0; i < qMax(photos, showSize); ++i) {
        const QString name = QStringLiteral("photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (i < distinct) {
            QImageWriter writer(show + name, "jpeg");
            writer.setQuality(90);
            if (!writer.write(cameraPhoto(i, i % 3 == 1)))
                return 1;
        } else if (!QFile::copy(show + names.at(i % distinct), show + name)) {
            return 1;
        }
        names.append(name);
    }
    // The Java file list as a save writes it.
    QuietPrompter prompter;
    AppState app(prompter);
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(show);
    app.ImageFileRecords = {ImageFileRecord()};
    if (!SlideShowProject_Open(app) || !JavaFileList_Load(app))
        return 1;
    app.List1.setItems(names);

    // 1. Copies of PHOTOS photos: Pelmark against vipsthumbnail.
    const QStringList some = names.mid(0, photos);
    QElapsedTimer clock;
    DisplayCopyMaker_Attach(app, new GuiDisplayCopyMaker);
    clock.start();
    const DisplayCopiesResult made = DisplayCopies_Update(app, some);
    const qint64 pelmarkMs = clock.elapsed();
    if (!made.ok || made.made != photos) {
        std::fprintf(stderr, "bench_copies: %s\n", qPrintable(made.reason));
        return 1;
    }
    const QSize thumb = DisplayCopies_ThumbBox(app);
    const QSize box = DisplayCopies_DisplayBox(app);
    std::printf("copies of %d photos (thumbnail %dx%d, picture %dx%d and twice that):\n", photos, thumb.width(),
                thumb.height(), box.width(), box.height());
    std::printf("  Pelmark        %8lld ms\n", static_cast<long long>(pelmarkMs));
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) {
        std::printf("  vipsthumbnail  not installed (apt-get install libvips-tools)\n");
    } else {
        const QString out = root + QStringLiteral("/vips/");
        QDir().mkpath(out);
        QList<QStringList> commands;
        for (const QString& name : some) {
            const auto size = [](const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
            const QString in = show + name;
            const QString q = QStringLiteral("[Q=82,optimize_coding,interlace,strip]");
            commands.append({vips, in, QStringLiteral("--size"), size(box * 2), QStringLiteral("-o"),
                             out + QStringLiteral("l_%s.jpg") + q});
            commands.append({vips, in, QStringLiteral("--size"), size(box), QStringLiteral("-o"),
                             out + QStringLiteral("m_%s.jpg") + q});
            commands.append({vips, in, QStringLiteral("--size"), size(thumb), QStringLiteral("-o"),
                             out + QStringLiteral("t_%s.jpg[Q=78,optimize_coding,interlace,strip]")});
        }
        clock.restart();
        const bool ok = runAll(commands);
        std::printf("  vipsthumbnail  %8lld ms%s\n", static_cast<long long>(clock.elapsed()),
                    ok ? "" : " (some runs failed)");
    }

    // 2. Saving SHOW pictures whose copies exist against a save without copies.
    app.List1.setItems(names.mid(0, showSize));
    app.SlideshowChanged = true;
    if (!SlideShowProject_Save(app))
        return 1;
    std::printf("save of %d pictures:\n", showSize);
    for (int run = 0; run < 3; ++run) {
        DisplayCopyMaker_Attach(app, nullptr);
        clock.restart();
        const bool plain = SlideShowProject_Save(app).ok;
        const qint64 plainMs = clock.elapsed();
        DisplayCopyMaker_Attach(app, new GuiDisplayCopyMaker);
        clock.restart();
        const bool withCopies = SlideShowProject_Save(app).ok;
        const qint64 copiesMs = clock.elapsed();
        std::printf("  without copies %6lld ms, copies up to date %6lld ms%s\n", static_cast<long long>(plainMs),
                    static_cast<long long>(copiesMs), plain && withCopies ? "" : " (a save failed)");
    }
    return 0;
}
