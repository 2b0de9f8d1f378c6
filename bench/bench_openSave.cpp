// Times opening and saving slideshows of 1,000, 10,000 and 20,000 images, to
// show that both grow linearly with the number of images.
//
//   ninja -C BUILD bench && BUILD/bin/bench_openSave

#include "app/appstate.h"
#include "app/programfolder.h"
#include "base/prompter.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/open.h"
#include "slideshow/save.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

// Answers every question with its default button, at once and silently.
class QuietPrompter final : public Prompter
{
  public:
    // Opening and saving can raise dialogs; answering each with its default button keeps the timed
    // run from waiting on a person.
    Answer message(Icon, Buttons buttons, int defaultButton, const QString&, const QString&) override
    {
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    // The file pickers return nothing, as if the user cancelled, so no step can pick a file during
    // the run.
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void wait(double) override {}
};

// Copies a folder tree recursively and stops at the first failure; QFile::copy does not overwrite,
// so the target is expected to be new.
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

// Cycles through four places by i % 4 (for example, picture 5 gets places[1]), and mixes entities,
// quotes and line breaks so that open and save go through their legend conversions.
QString legendOf(int i)
{
    static const char* places[] = {"the fjord", "Bl&aring;b&aelig;r hill", "the old harbour",
                                   "S&oslash;ndre bridge"};
    return QStringLiteral("Picture %1: %2 at dawn, &copy; 2024 Pelmark.<BR>Second line with &euro; 5 and a "
                          "'quoted' word.<BR>Mail: photo&#64;example.com")
        .arg(i)
        .arg(QLatin1String(places[i % 4]));
}

// A slideshow folder of count images: the demo's page and layout, a legend
// block as a save writes it, and one tiny file per image.
bool makeSlideshow(const QString& demo, const QString& folder, int count)
{
    // The page and layout come from the demo slideshow; only the legend block is built here.
    if (!copyFolder(demo + QStringLiteral("/_layout"), folder + QStringLiteral("/_layout")) ||
        !QFile::copy(demo + QStringLiteral("/_jas.php"), folder + QStringLiteral("/_jas.php")))
        return false;
    QString left;
    QString right;
    const QString css = Paths_ProgramFolder() + QStringLiteral("/css/");
    // The legend block is the trimmed left part, the entries joined by CRLF and the trimmed right
    // part, all in one file.
    if (!TextFile_Read(css + QStringLiteral("js_left.txt"), left) ||
        !TextFile_Read(css + QStringLiteral("js_right.txt"), right))
        return false;
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Zero-padded to five digits: i = 42 gives img_00042.jpg, and 20,000 images end at
        // img_19999.jpg.
        const QString name = QStringLiteral("img_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + u'/' + name);
        // Each image holds one byte, so the timings follow the number of files rather than how
        // much image data there is.
        if (!f.open(QIODevice::WriteOnly) || f.write("x", 1) != 1)
            return false;
        entries.append(
            QStringLiteral("[\"%1\",\"%2<br><font style='font-size:10px'><i>FileInfo: </i><b>%3</b><i>, "
                           "01/02/2024 10:00:00</i></font>\", \"\"]")
                .arg(name, legendOf(i), name.toUpper()));
    }
    return TextFile_Write(folder + QStringLiteral("/_jas.js"), left.trimmed() + QStringLiteral("\r\n") +
                                                                   entries.join(QStringLiteral(",\r\n")) +
                                                                   QStringLiteral("\r\n") + right.trimmed());
}

// Wall-clock time depends on whatever else the machine runs; the processor
// time of this process does not, so both are shown.
struct Timing
{
    // Set only once open, list load and save have all succeeded.
    bool ok = false;
    qint64 openMs = 0;
    qint64 saveMs = 0;
    qint64 openCpuMs = 0;
    qint64 saveCpuMs = 0;
    // Read after opening, and checked in main against the number of images made.
    int loaded = 0;
};

qint64 CpuMs(std::clock_t from)
{
    // Turns processor clock ticks into milliseconds; for example, 2,500,000 ticks at 1,000,000 per
    // second give 2500 ms.
    return qint64(double(std::clock() - from) * 1000.0 / CLOCKS_PER_SEC);
}

Timing openAndSave(const QString& folder)
{
    QuietPrompter prompter;
    AppState app(prompter);
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    Timing t;
    QElapsedTimer clock;
    clock.start();
    std::clock_t cpu = std::clock();
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    if (!SlideShowProject_Open(app, app.File1.path()) || !JavaFileList_Load(app))
        return t;
    // restart() returns the open time and starts the clock again, so the save time does not
    // include the open.
    t.openMs = clock.restart();
    t.openCpuMs = CpuMs(cpu);
    // The processor clock starts again here, so the save figure leaves out the work done by the
    // open.
    cpu = std::clock();
    t.loaded = app.List1.count();
    t.ok = SlideShowProject_Save(app).ok;
    t.saveMs = clock.elapsed();
    t.saveCpuMs = CpuMs(cpu);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    // Everything the program reads or writes stays inside the sandbox.
    const QString root = sandbox.path();
    // These are set before the application object exists and before any path lookup, so the
    // settings, templates and demo land under the temporary folder. That folder is removed when
    // the program exits.
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/home/.cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/.local/share")));
    qputenv("PELMARK_HOME", QFile::encodeName(root + QStringLiteral("/pelmark")));
    QDir().mkpath(root + QStringLiteral("/home"));
    QCoreApplication application(argc, argv);

    QString error;
    // The program folder and the demo website must exist before DemoSlideshow_Path can point to a
    // slideshow to copy.
    if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error)) {
        std::fprintf(stderr, "bench_openSave: cannot prepare the templates: %s\n", qPrintable(error));
        return 1;
    }
    const QString demo = DemoSlideshow_Path();

    std::printf("%8s %10s %10s %10s %12s %12s\n", "images", "open ms", "save ms", "total ms", "open cpu ms",
                "save cpu ms");
    qint64 total10k = 0;
    qint64 total20k = 0;
    for (const int count : {1000, 10000, 20000}) {
        const QString folder = root + QStringLiteral("/show_%1").arg(count);
        if (!makeSlideshow(demo, folder, count)) {
            std::fprintf(stderr, "bench_openSave: cannot make the slideshow of %d images\n", count);
            return 1;
        }
        const Timing t = openAndSave(folder);
        // A list that dropped images would look faster, so any count mismatch ends the run as a
        // failure.
        if (!t.ok || t.loaded != count) {
            std::fprintf(stderr, "bench_openSave: %d images: open or save failed (%d loaded)\n", count,
                         t.loaded);
            return 1;
        }
        const qint64 total = t.openMs + t.saveMs;
        std::printf("%8d %10lld %10lld %10lld %12lld %12lld\n", count, static_cast<long long>(t.openMs),
                    static_cast<long long>(t.saveMs), static_cast<long long>(total),
                    static_cast<long long>(t.openCpuMs), static_cast<long long>(t.saveCpuMs));
        if (count == 10000)
            total10k = total;
        if (count == 20000)
            total20k = total;
    }
    // Wall-clock totals: 10k at 400 ms and 20k at 800 ms print 2.00. If the 10k total is 0, it
    // prints 0.00 instead of dividing by zero.
    std::printf("ratio 20k/10k: %.2f (2.00 is linear)\n",
                total10k > 0 ? double(total20k) / double(total10k) : 0.0);
    return 0;
}
