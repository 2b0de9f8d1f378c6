// Times `pelmark-cli open` and `pelmark-cli save` as whole processes on
// slideshows of 1,000, 10,000 and 20,000 images, against a plain Python
// script doing the same work (bench/openSave_peer.py). Runs are interleaved
// (cli open, peer open, cli save, peer save, peer parse-only, again and
// again) so that the load
// of a shared machine falls on both alike; medians, ratios and the peak memory
// of each child are printed (each child's own: see Helper_MeasureChild).
//
//   cmake --build BUILD --target bench_cliOpenSave pelmark-cli
//   BUILD/bin/bench_cliOpenSave [--runs N] [--cli PATH] [--keep FOLDER] [--sizes 1000,10000]
//
// --cli times another pelmark-cli (an older build, for before and after
// figures); --keep leaves the generated slideshows in FOLDER; --sizes times
// only the slideshow sizes listed (all three by default).

#include "app/programfolder.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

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

// Legends as users write them: entities of the program's table, accents the
// code page holds, quotes of both kinds, line breaks, an "@".
QString legendOf(int i)
{
    static const char* places[] = {"the fjord",       "Bl&aring;b&aelig;r hill",
                                   "the old harbour", "S&oslash;ndre bridge",
                                   "caf\xe9 Ren\xe9", "\xc5lesund"};
    static const char* notes[] = {"", "<BR>Second line with &euro; 5 and a 'quoted' word.",
                                  "<BR>\\\"Quoted\\\" title<BR>and a third line",
                                  "<BR>&copy; 2024 Pelmark &amp; friends"};
    return QStringLiteral("Picture %1: %2 at dawn%3.<BR>Mail: photo&#64;example.com")
        .arg(i)
        .arg(QString::fromLatin1(places[i % 6]))
        .arg(QString::fromLatin1(notes[i % 4]));
}

// A slideshow folder of count images: the demo's page and layout, a legend
// block as a save writes it, and one tiny picture per image.
bool makeSlideshow(const QString& demo, const QString& folder, int count)
{
    if (!copyFolder(demo + QStringLiteral("/_layout"), folder + QStringLiteral("/_layout")) ||
        !QFile::copy(demo + QStringLiteral("/_jas.php"), folder + QStringLiteral("/_jas.php")))
        return false;
    QString left;
    QString right;
    const QString css = Paths_ProgramFolder() + QStringLiteral("/css/");
    if (!TextFile_Read(css + QStringLiteral("js_left.txt"), left) ||
        !TextFile_Read(css + QStringLiteral("js_right.txt"), right))
        return false;
    // A real 8 x 6 JPEG: a save makes display copies of every picture, once;
    // later saves find them current, as in a slideshow saved before.
    static const unsigned char kJpeg[] = {
        0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00,
        0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x10, 0x0B, 0x0C, 0x0E, 0x0C, 0x0A, 0x10, 0x0E, 0x0D,
        0x0E, 0x12, 0x11, 0x10, 0x13, 0x18, 0x28, 0x1A, 0x18, 0x16, 0x16, 0x18, 0x31, 0x23, 0x25, 0x1D, 0x28,
        0x3A, 0x33, 0x3D, 0x3C, 0x39, 0x33, 0x38, 0x37, 0x40, 0x48, 0x5C, 0x4E, 0x40, 0x44, 0x57, 0x45, 0x37,
        0x38, 0x50, 0x6D, 0x51, 0x57, 0x5F, 0x62, 0x67, 0x68, 0x67, 0x3E, 0x4D, 0x71, 0x79, 0x70, 0x64, 0x78,
        0x5C, 0x65, 0x67, 0x63, 0xFF, 0xDB, 0x00, 0x43, 0x01, 0x11, 0x12, 0x12, 0x18, 0x15, 0x18, 0x2F, 0x1A,
        0x1A, 0x2F, 0x63, 0x42, 0x38, 0x42, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
        0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
        0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63, 0x63,
        0x63, 0x63, 0x63, 0x63, 0x63, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x06, 0x00, 0x08, 0x03, 0x01, 0x22,
        0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xC4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0xFF, 0xC4, 0x00, 0x14,
        0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xFF, 0xC4, 0x00, 0x15, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x05, 0xFF, 0xC4, 0x00, 0x14, 0x11, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x0C, 0x03,
        0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00, 0x9A, 0x02, 0x80, 0x2F, 0xFF, 0xD9,
    };
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("img_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        QFile f(folder + u'/' + name);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(kJpeg), sizeof kJpeg) != qint64(sizeof kJpeg))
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

struct Run
{
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
    long peakKb = 0;
};

// The measuring helper: this program started again with "--measure-child
// RESULT COMMAND...", before it has built anything. Linux counts in a
// process's peak memory the memory of the process it was spawned from (exec
// keeps the old high-water mark), so a child spawned straight from this
// bench, with its thousands of generated legends, would carry the bench's
// peak as its own. The helper is small: what it forks and waits for reports
// its own peak. It writes "status wall-ms cpu-ms peak-kB" to RESULT.
int Helper_MeasureChild(char** argv)
{
    const char* result = argv[0];
    timespec a{}, b{};
    clock_gettime(CLOCK_MONOTONIC, &a);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    clock_gettime(CLOCK_MONOTONIC, &b);
    FILE* out = std::fopen(result, "w");
    if (!out)
        return 1;
    std::fprintf(out, "%d %.3f %.3f %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128,
                 double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6,
                 double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3,
                 usage.ru_maxrss);
    return std::fclose(out) == 0 ? 0 : 1;
}

// One child process, timed and measured by the helper above.
Run Child_Run(const std::vector<QByteArray>& args)
{
    static const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    static const QByteArray result =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/bench_cliOpenSave_%1.txt").arg(getpid()));
    std::vector<char*> argv{const_cast<char*>(self.constData()), const_cast<char*>("--measure-child"),
                            const_cast<char*>(result.constData())};
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Run run;
    QFile::remove(QFile::decodeName(result));
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    FILE* in = std::fopen(result.constData(), "r");
    if (!in)
        return run;
    int code = -1;
    if (std::fscanf(in, "%d %lf %lf %ld", &code, &run.wallMs, &run.cpuMs, &run.peakKb) == 4)
        run.ok = code == 0;
    std::fclose(in);
    return run;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series
{
    std::vector<double> wall, cpu;
    long peakKb = 0;
    void add(const Run& r)
    {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        peakKb = std::max(peakKb, r.peakKb);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], "--measure-child") == 0)
        return Helper_MeasureChild(argv + 2);
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 1;
    // Everything the program reads or writes stays inside the sandbox, the
    // children's too (they inherit the environment).
    const QString root = sandbox.path();
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/home/.cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home/.local/share")));
    qputenv("PELMARK_HOME", QFile::encodeName(root + QStringLiteral("/pelmark")));
    QDir().mkpath(root + QStringLiteral("/home"));
    QCoreApplication application(argc, argv);
    // A pelmark-cli from another build (--cli) finds the shipped data where
    // this one does.
    if (!qEnvironmentVariableIsSet("PELMARK_DATA_DIR"))
        qputenv("PELMARK_DATA_DIR", QFile::encodeName(Paths_InstalledDataFolder()));

    int runs = 7;
    QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/pelmark-cli");
    QString keep;
    QList<int> sizes{1000, 10000, 20000};
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QStringLiteral("--runs"))
            runs = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QStringLiteral("--cli"))
            cli = QFileInfo(args.at(i + 1)).absoluteFilePath();
        else if (args.at(i) == QStringLiteral("--keep"))
            keep = QFileInfo(args.at(i + 1)).absoluteFilePath();
        else if (args.at(i) == QStringLiteral("--sizes")) {
            sizes.clear();
            for (const QString& size : args.at(i + 1).split(u','))
                if (size.toInt() > 0)
                    sizes.append(size.toInt());
        }
    }
    const QString peer = QStringLiteral(PELMARK_BENCH_DIR "/openSave_peer.py");

    QString error;
    if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error)) {
        std::fprintf(stderr, "bench_cliOpenSave: cannot prepare the templates: %s\n", qPrintable(error));
        return 1;
    }
    const QString demo = DemoSlideshow_Path();
    const QByteArray templates = QFile::encodeName(Paths_ProgramFolder() + QStringLiteral("/css"));
    const QString showRoot = keep.isEmpty() ? root : keep;

    std::printf("%s, %d interleaved runs each; wall and CPU ms are medians, peak memory the largest\n",
                qPrintable(cli), runs);
    std::printf("%7s %-5s %10s %10s %10s %10s %10s %10s %8s\n", "images", "step", "cli wall", "cli cpu",
                "cli MB", "peer wall", "peer cpu", "peer MB", "cli/peer");
    double wall10k[2] = {0, 0};
    double wall20k[2] = {0, 0};
    for (const int count : sizes) {
        // Two copies, so that the program and the script never share a
        // folder (each finds it as the other left it, saved and steady).
        const QString mine = showRoot + QStringLiteral("/cli_%1").arg(count);
        const QString theirs = showRoot + QStringLiteral("/peer_%1").arg(count);
        if (!makeSlideshow(demo, mine, count) || !makeSlideshow(demo, theirs, count)) {
            std::fprintf(stderr, "bench_cliOpenSave: cannot make the slideshow of %d images\n", count);
            return 1;
        }
        const QByteArray cliPath = QFile::encodeName(cli);
        const QByteArray minePath = QFile::encodeName(mine);
        const QByteArray theirsPath = QFile::encodeName(theirs);
        // One save each first: the stored legends take the form every later
        // save keeps, so each timed save writes what it read.
        if (!Child_Run({cliPath, "save", minePath}).ok ||
            !Child_Run({"/usr/bin/python3", QFile::encodeName(peer), "save", theirsPath, templates}).ok) {
            std::fprintf(stderr, "bench_cliOpenSave: the first save of %d images failed\n", count);
            return 1;
        }
        Series cliOpen, cliSave, peerOpen, peerSave, peerParse;
        for (int r = 0; r < runs; ++r) {
            const Run runs4[5] = {
                Child_Run({cliPath, "open", minePath}),
                Child_Run({"/usr/bin/python3", QFile::encodeName(peer), "open", theirsPath, templates}),
                Child_Run({cliPath, "save", minePath}),
                Child_Run({"/usr/bin/python3", QFile::encodeName(peer), "save", theirsPath, templates}),
                Child_Run({"/usr/bin/python3", QFile::encodeName(peer), "parse", theirsPath, templates})};
            for (const Run& one : runs4)
                if (!one.ok) {
                    std::fprintf(stderr, "bench_cliOpenSave: a run on %d images failed\n", count);
                    return 1;
                }
            cliOpen.add(runs4[0]);
            peerOpen.add(runs4[1]);
            cliSave.add(runs4[2]);
            peerSave.add(runs4[3]);
            peerParse.add(runs4[4]);
        }
        const auto line = [count](const char* step, const Series& c, const Series& p) {
            std::printf("%7d %-5s %10.0f %10.0f %10.1f %10.0f %10.0f %10.1f %8.2f\n", count, step,
                        Median(c.wall), Median(c.cpu), double(c.peakKb) / 1024, Median(p.wall), Median(p.cpu),
                        double(p.peakKb) / 1024, Median(c.wall) / std::max(1e-9, Median(p.wall)));
        };
        line("open", cliOpen, peerOpen);
        line("save", cliSave, peerSave);
        line("parse", cliSave, peerParse); // the save against the parse-only floor
        std::fflush(stdout);
        if (count == 10000) {
            wall10k[0] = Median(cliOpen.wall);
            wall10k[1] = Median(cliSave.wall);
        } else if (count == 20000) {
            wall20k[0] = Median(cliOpen.wall);
            wall20k[1] = Median(cliSave.wall);
        }
    }
    if (wall10k[0] > 0 && wall20k[0] > 0)
        std::printf("growth 20k/10k (wall): open %.2f, save %.2f (2.00 is linear)\n",
                    wall20k[0] / std::max(1e-9, wall10k[0]), wall20k[1] / std::max(1e-9, wall10k[1]));
    return 0;
}
