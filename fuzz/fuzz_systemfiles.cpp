// Reading the layout out of the page _jas.php and the column style sheet, both
// of which a user may have edited by hand. The input is the page text, then a
// NUL, then the style sheet; the first byte also decides whether the analysis
// and repair of the system files runs first, as it does on opening.

#include "app/appstate.h"
#include "fuzzsupport.h"
#include "slideshow/readsystemfiles.h"

#include <QDir>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Stat_Same(const struct stat& a, const struct stat& b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Plain system calls: QFile and QDir cost more than the code under test.
void FuzzFile_Write(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::close(fd) != 0)
        std::abort(); // the fuzzer's own scratch folder must be writable
}

// True when a folder holds exactly these names, besides "." and "..".
bool Folder_HoldsExactly(const QByteArray& path, const QList<QByteArray>& names)
{
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return false;
    qsizetype matched = 0;
    bool other = false;
    while (const dirent* e = ::readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
            continue;
        const bool known = std::any_of(names.cbegin(), names.cend(), [e](const QByteArray& n) {
            return !std::strcmp(e->d_name, n.constData());
        });
        if (known)
            ++matched;
        else
            other = true;
    }
    ::closedir(dir);
    return !other && matched == names.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorld& world = FuzzWorld::get();
    static FuzzPrompter prompter;
    static const QString folder = world.websitesFolder() + QStringLiteral("/site/slideshow/show/");
    static const QString templates = world.programFolder() + QStringLiteral("/css/");

    if (size < 1)
        return 0;
    const bool repair = data[0] & 2;
    const QString text = FuzzInput_Text(data, size);
    const qsizetype nul = text.indexOf(QChar(0));
    const QString page = nul < 0 ? text : text.left(nul);
    const QString css = nul < 0 ? QString() : text.mid(nul + 1);

    // Every input starts from the same slideshow folder: the reading writes
    // the page and the style sheet back, and a repair may replace them. The
    // folder is rebuilt only when a run left something else in it, and a
    // sheet is written again only when the last run replaced or changed it:
    // every write goes through a scratch file and a rename, so a sheet whose
    // inode, size and time of change are as we left them still holds the
    // template bytes. Rewriting everything and listing the folder with QDir
    // on every input kept long runs to a few hundred inputs a second.
    struct Sheet
    {
        QByteArray path;
        QByteArray bytes;
        struct stat written
        {
        };
    };
    static QList<Sheet> sheets = [] {
        QList<Sheet> all;
        for (int n = 1; n <= 7; ++n) {
            const QString sheet = QStringLiteral("jas_%1-col.css").arg(n);
            QFile f(templates + sheet);
            if (!f.open(QIODevice::ReadOnly))
                std::abort();
            all.append({QFile::encodeName(folder + QStringLiteral("_layout/") + sheet), f.readAll(), {}});
        }
        return all;
    }();
    static bool fresh = false;
    if (!fresh) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("_layout"));
    }
    for (Sheet& sheet : sheets) {
        struct stat now
        {
        };
        if (fresh && ::stat(sheet.path.constData(), &now) == 0 && Stat_Same(now, sheet.written))
            continue;
        FuzzFile_Write(sheet.path, sheet.bytes);
        if (::stat(sheet.path.constData(), &sheet.written) != 0)
            std::abort();
    }
    FuzzFile_Write(QFile::encodeName(folder + QStringLiteral("_jas.php")), page.toUtf8());

    AppState app(prompter);
    app.ss.SlideshowFolder = folder;
    app.ss.LayoutFolder = folder + QStringLiteral("_layout/");
    app.ss.jsFile = folder + QStringLiteral("_jas.js");
    app.ss.phpFile = folder + QStringLiteral("_jas.php");
    app.ss.PHPtext = page;
    app.ss.CSStext = css;
    app.NumberOfColumns = 1;
    app.SystemFilesCheckPending = repair;
    SystemFiles_Read(app);
    if (app.ReadingSystemFiles)
        std::abort();

    // Anything beyond the page and the sheets (a backup, a scratch file) means
    // the next input needs a new folder.
    static const QByteArray top = QFile::encodeName(folder);
    static const QByteArray layout = QFile::encodeName(folder + QStringLiteral("_layout"));
    static const QList<QByteArray> topNames{"_jas.php", "_layout"};
    static const QList<QByteArray> sheetNames = [] {
        QList<QByteArray> names;
        for (const Sheet& sheet : sheets)
            names.append(sheet.path.mid(sheet.path.lastIndexOf('/') + 1));
        return names;
    }();
    fresh = Folder_HoldsExactly(top, topNames) && Folder_HoldsExactly(layout, sheetNames);
    return 0;
}
