// Reading the layout out of the page _jas.php and the column style sheet, both
// of which a user may have edited by hand. The input is the page text, then a
// NUL, then the style sheet; the first byte also decides whether the analysis
// and repair of the system files runs first, as it does on opening.

#include "base/appstate.h"
#include "slideshow/readsystemfiles.h"

#include "fuzzsupport.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QString>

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
    // folder is rebuilt only when a run left something else in it; rewriting
    // eight small files is far cheaper than a new folder per input, which kept
    // long runs to a few hundred inputs a second.
    static const QList<QPair<QString, QByteArray>> sheets = [] {
        QList<QPair<QString, QByteArray>> all;
        for (int n = 1; n <= 7; ++n) {
            const QString sheet = QStringLiteral("jas_%1-col.css").arg(n);
            QFile f(templates + sheet);
            if (!f.open(QIODevice::ReadOnly))
                std::abort();
            all.append({QStringLiteral("_layout/") + sheet, f.readAll()});
        }
        return all;
    }();
    static bool fresh = false;
    if (!fresh) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("_layout"));
    }
    for (const auto& [name, bytes] : sheets)
        FuzzWorld::writeFile(folder + name, bytes);
    FuzzWorld::writeFile(folder + QStringLiteral("_jas.php"), page.toUtf8());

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
    const QStringList top = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const QStringList inside =
        QDir(folder + QStringLiteral("_layout")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    fresh = top.size() == 2 && top.contains(QStringLiteral("_jas.php")) && inside.size() == sheets.size();
    return 0;
}
