// Display copies against vipsthumbnail, and the cost of a save whose copies
// are up to date.
//
//   ninja -C BUILD bench_copies && BUILD/bin/bench_copies [PHOTOS] [SHOW] [RUNS]
//
// PHOTOS (default 200) camera-size JPEGs (3000 x 2000, every third one
// portrait) get their thumbnail and both display copies, by Pelmark (on as
// many threads as cores; JPEG copies alone, as the peer makes them, and JPEG
// with WebP, as a save makes them) and by vipsthumbnail making the same three
// JPEG sizes the way a script would batch it: as many processes as cores, each
// given its share of the photos, making the large copies from the originals
// and the two smaller from the large ones. Runs are interleaved (Pelmark,
// peer, again) so a shared machine's load falls on both alike; medians. Then
// a slideshow of SHOW (default 300) pictures is saved twice: the first save
// makes the copies, the second only checks them, and is timed against a save
// without copies.

#include "app/appstate.h"
#include "app/programfolder.h"
#include "base/prompter.h"
#include "images/guidisplaycopies.h"
#include "platform/paths.h"
#include "slideshow/displaycopies.h"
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

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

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

// Runs each lane's commands one after the other, the lanes side by side;
// false when one fails.
bool runLanes(const QList<QList<QStringList>>& lanes)
{
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (const QList<QStringList>& lane : lanes)
        threads.emplace_back([&ok, lane] {
            for (const QStringList& c : lane)
                if (QProcess::execute(c.first(), c.mid(1)) != 0)
                    ok = false;
        });
    for (std::thread& t : threads)
        t.join();
    return ok;
}

// Pelmark's maker with the WebP copies left out, for the comparison with a
// peer that makes JPEG only.
class JpegOnlyMaker final : public DisplayCopyMaker
{
  public:
    DisplayCopyOutcome make(const DisplayCopyJob& job) const override { return m_maker.make(job); }
    bool makesWebp() const override { return false; }

  private:
    GuiDisplayCopyMaker m_maker;
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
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
    const int runs = qMax(1, argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3);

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
    QProcess::execute(QStringLiteral("cp"),
                      {QStringLiteral("-r"), demo.filePath(QStringLiteral("_layout")), show});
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
    if (!SlideShowProject_Open(app, app.File1.path()) || !JavaFileList_Load(app))
        return 1;
    app.List1.setItems(names);

    // 1. Copies of PHOTOS photos: Pelmark against vipsthumbnail, interleaved.
    const QStringList some = names.mid(0, photos);
    const QSize thumb = DisplayCopies_ThumbBox(app);
    const QSize box = DisplayCopies_DisplayBox(app);
    const QString copiesFolder = show + QString::fromLatin1(kDisplayCopiesFolder);
    const auto pelmark = [&](DisplayCopyMaker* maker) {
        QDir(copiesFolder).removeRecursively(); // every copy made afresh
        DisplayCopyMaker_Attach(app, maker);
        QElapsedTimer clock;
        clock.start();
        const DisplayCopiesResult made = DisplayCopies_Update(app, some);
        const double seconds = clock.nsecsElapsed() / 1e9;
        if (!made.ok || made.made != photos) {
            std::fprintf(stderr, "bench_copies: %s\n", qPrintable(made.reason));
            std::exit(1);
        }
        return seconds;
    };
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    const QString out = root + QStringLiteral("/vips/");
    const auto peer = [&] {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        const auto size = [](const QSize& s) {
            return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
        };
        const QString q = QStringLiteral("[Q=82,optimize_coding,interlace,strip]");
        const int cores = qMax(1, QThread::idealThreadCount());
        QList<QList<QStringList>> lanes;
        for (int c = 0; c < cores; ++c) {
            QStringList originals;
            QStringList larges;
            for (qsizetype i = c; i < some.size(); i += cores) {
                originals.append(show + some.at(i));
                larges.append(out + QStringLiteral("l_") + QFileInfo(some.at(i)).completeBaseName() +
                              QStringLiteral(".jpg"));
            }
            lanes.append(
                {QStringList{vips, QStringLiteral("--size"), size(box * 2), QStringLiteral("-o"),
                             out + QStringLiteral("l_%s.jpg") + q} +
                     originals,
                 QStringList{vips, QStringLiteral("--size"), size(box), QStringLiteral("-o"),
                             out + QStringLiteral("m_%s.jpg") + q} +
                     larges,
                 QStringList{vips, QStringLiteral("--size"), size(thumb), QStringLiteral("-o"),
                             out + QStringLiteral("t_%s.jpg[Q=78,optimize_coding,interlace,strip]")} +
                     larges});
        }
        QElapsedTimer clock;
        clock.start();
        if (!runLanes(lanes))
            std::fprintf(stderr, "bench_copies: some vipsthumbnail runs failed\n");
        return clock.nsecsElapsed() / 1e9;
    };
    QList<double> ours, oursWebp, theirs;
    for (int run = 0; run < runs; ++run) {
        ours.append(pelmark(new JpegOnlyMaker));
        if (!vips.isEmpty())
            theirs.append(peer());
        oursWebp.append(pelmark(new GuiDisplayCopyMaker));
    }
    std::printf("copies of %d photos (thumbnail %dx%d, picture %dx%d and twice that), %d interleaved runs, "
                "medians:\n",
                photos, thumb.width(), thumb.height(), box.width(), box.height(), runs);
    std::printf("  Pelmark, JPEG            %8.2f s\n", median(ours));
    std::printf("  Pelmark, JPEG and WebP   %8.2f s\n", median(oursWebp));
    if (vips.isEmpty())
        std::printf("  vipsthumbnail  not installed (apt-get install libvips-tools)\n");
    else
        std::printf("  vipsthumbnail, batched   %8.2f s   ratio Pelmark/peer %.2f (with WebP %.2f)\n",
                    median(theirs), median(ours) / median(theirs), median(oursWebp) / median(theirs));
    QElapsedTimer clock;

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
        std::printf("  without copies %6lld ms, copies up to date %6lld ms%s\n",
                    static_cast<long long>(plainMs), static_cast<long long>(copiesMs),
                    plain && withCopies ? "" : " (a save failed)");
    }
    return 0;
}
