// Times the legend block export (unsorted and by date) and the size-and-date
// file list for slideshows of 1,000, 10,000 and 20,000 images, to show that
// the exports grow linearly with the number of images.
//
//   ninja -C BUILD bench && BUILD/bin/bench_exports

#include "app/appstate.h"
#include "app/programfolder.h"
#include "base/prompter.h"
#include "legends/fileexport.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/open.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Saves to one file, says Yes to the order question, starts nothing.
class ExportPrompter final : public Prompter
{
  public:
    // Path that saveFile hands back, set by timeExport before the export, so every export writes
    // to the file the benchmark chose.
    QString target;
    // Any Yes/No question is answered Yes; any other set of buttons gets defaultAnswer for
    // defaultButton, so no question stops a timed run.
    Answer message(Icon, Buttons buttons, int defaultButton, const QString&, const QString&) override
    {
        return buttons == Buttons::YesNo ? Answer::Yes : defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        // Every input request takes the text the program proposes.
        return defaultText;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    // Caption, folder and filter are ignored: all three exports of a size go to the same target
    // and overwrite it.
    QString saveFile(const QString&, const QString&, const QString&) override { return target; }
    // Returns at once, so no pause is added to the measured time.
    void wait(double) override {}
};

// start reports success without launching anything, so FileList_Save goes on as if the start
// worked and no outside program is timed.
class NoStarter final : public ProgramStarter
{
  public:
    bool start(const QString&, const QStringList&) override { return true; }
};

// Creates the target, copies files and descends into subfolders; the first failed copy ends it
// with false, so a partial copy is reported.
bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& info : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + info.fileName();
        if (info.isDir() ? !copyFolder(info.filePath(), target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

// A slideshow folder of count images, one tiny file each, with legends.
bool makeSlideshow(const QString& demo, const QString& folder, int count)
{
    // The demo's layout folder and _jas.php come first; any failure here or in reading the
    // templates ends with false.
    if (!copyFolder(demo + QStringLiteral("/_layout"), folder + QStringLiteral("/_layout")) ||
        !QFile::copy(demo + QStringLiteral("/_jas.php"), folder + QStringLiteral("/_jas.php")))
        return false;
    QString left;
    QString right;
    // js_left.txt and js_right.txt give the text around the entries of _jas.js, each trimmed and
    // joined by CRLF below.
    const QString css = Paths_ProgramFolder() + QStringLiteral("/css/");
    if (!TextFile_Read(css + QStringLiteral("js_left.txt"), left) ||
        !TextFile_Read(css + QStringLiteral("js_right.txt"), right))
        return false;
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Five-digit zero padding, so i = 42 gives img_00042.jpg and the names sort in index
        // order.
        const QString name = QStringLiteral("img_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + u'/' + name);
        // One byte is enough for the file to exist with a size. The time set next is (count - i) *
        // 7 seconds after the base time: with count 1000, img_00000 gets 7000 s and img_00999 gets
        // 7 s.
        if (!f.open(QIODevice::WriteOnly) || f.write("x", 1) != 1)
            return false;
        // Dates run backwards against the names, so sorting by date has work to do.
        f.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(qint64(count - i) * 7),
                      QFileDevice::FileModificationTime);
        // Each entry holds the file name, a two-line legend with an entity, and the FileInfo block
        // with the name in capitals.
        entries.append(QStringLiteral("[\"%1\",\"Picture %2 at the old harbour, &copy; 2024.<BR>Second line"
                                      "<br><font style='font-size:10px'><i>FileInfo: </i><b>%3</b><i>, "
                                      "01/02/2024 10:00:00</i></font>\", \"\"]")
                           .arg(name)
                           .arg(i)
                           .arg(name.toUpper()));
    }
    return TextFile_Write(folder + QStringLiteral("/_jas.js"), left.trimmed() + QStringLiteral("\r\n") +
                                                                   entries.join(QStringLiteral(",\r\n")) +
                                                                   QStringLiteral("\r\n") + right.trimmed());
}

// Milliseconds of one export on a freshly loaded slideshow; -1 on failure.
qint64 timeExport(const QString& folder, const QString& target, FileListKind kind, LegendOrder order)
{
    // A fresh AppState on each call, so nothing carries over between the three exports; opening
    // and loading happen before the clock starts.
    ExportPrompter prompter;
    prompter.target = target;
    AppState app(prompter);
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    if (!SlideShowProject_Open(app, app.File1.path()) || !JavaFileList_Load(app))
        return -1;
    // Every image is selected, so the export covers the whole slideshow.
    app.List1.selectAll(true);
    NoStarter starter;
    // Processor time of this process: the machine's other work does not count.
    const std::clock_t cpu = std::clock();
    const ExportOutcome outcome = FileList_Save(app, kind, order, true, starter);
    // Clock ticks are converted to milliseconds and truncated, so exports under 1 ms read 0.
    const auto ms = qint64(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
    // The time counts only when the outcome reports a written file.
    return outcome.written() ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    const QString root = sandbox.path();
    // The environment is redirected before QCoreApplication is built, so the program reads and
    // writes only inside the sandbox.
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/home/.cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/.local/share")));
    qputenv("PELMARK_HOME", QFile::encodeName(root + QStringLiteral("/pelmark")));
    QDir().mkpath(root + QStringLiteral("/home"));
    QCoreApplication application(argc, argv);

    QString error;
    if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error)) {
        std::fprintf(stderr, "bench_exports: cannot prepare the templates: %s\n", qPrintable(error));
        return 1;
    }
    const QString demo = DemoSlideshow_Path();

    std::printf("%8s %14s %14s %14s\n", "images", "block cpu ms", "date cpu ms", "list cpu ms");
    qint64 total10k = 0;
    qint64 total20k = 0;
    // Each size gets its own folder; the timings are printed in the order of the header's columns.
    for (const int count : {1000, 10000, 20000}) {
        const QString folder = root + QStringLiteral("/show_%1").arg(count);
        if (!makeSlideshow(demo, folder, count)) {
            std::fprintf(stderr, "bench_exports: cannot make the slideshow of %d images\n", count);
            return 1;
        }
        const QString target = root + QStringLiteral("/export.txt");
        const qint64 block = timeExport(folder, target, FileListKind::LegendBlock, LegendOrder::NotSorted);
        const qint64 byDate =
            timeExport(folder, target, FileListKind::LegendBlock, LegendOrder::DateAscending);
        const qint64 list = timeExport(folder, target, FileListKind::SizeAndDate, LegendOrder::NotSorted);
        if (block < 0 || byDate < 0 || list < 0) {
            std::fprintf(stderr, "bench_exports: %d images: an export failed\n", count);
            return 1;
        }
        std::printf("%8d %14lld %14lld %14lld\n", count, static_cast<long long>(block),
                    static_cast<long long>(byDate), static_cast<long long>(list));
        // Sums of the three exports, kept only for 10,000 and 20,000 images, feed the growth
        // ratio.
        if (count == 10000)
            total10k = block + byDate + list;
        if (count == 20000)
            total20k = block + byDate + list;
    }
    // A total of 0 at 10,000 (all exports under 1 ms) prints 0.00; for example, 120 ms and 246 ms
    // give 2.05.
    std::printf("ratio 20k/10k: %.2f (2.00 is linear)\n",
                total10k > 0 ? double(total20k) / double(total10k) : 0.0);
    return 0;
}
