// Keeps the code base's promises that a compiler does not check: logic never
// shows a window nor includes one, only the Qt dialogs prompter opens a
// dialog, every include follows the folder order, only app/ takes the whole
// AppState, no logic runs the event loop in the middle of its work, and no
// logic decides anything from a colour, a caption or a message text.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QRegularExpression>
#include <QTest>

#include <iterator>

class TestLayering : public QObject
{
    Q_OBJECT

  private slots:
    void logicUsesNoWidgets();
    void onlyThePrompterOpensDialogs();
    void includesFollowTheFolderOrder();
    void logicIncludesNoWindow();
    void onlyAppTakesTheWholeAppState();
    void logicNeverYields();
    void noStateReadBackFromTheScreen();

  private:
    static QStringList sources();
};

QStringList TestLayering::sources()
{
    QStringList files;
    QDirIterator it(QStringLiteral(PELMARK_SOURCE_DIR "/src"),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

static bool isWindowFile(const QString& path)
{
    const QString name = path.section(u'/', -1);
    return name.startsWith(QStringLiteral("frm")) || name.startsWith(QStringLiteral("gui")) ||
           name == QStringLiteral("main.cpp");
}

void TestLayering::logicUsesNoWidgets()
{
    const QRegularExpression widgetInclude(QStringLiteral(
        R"(#include\s*[<"](QtWidgets/|QtGui/|Q(Widget|Dialog|MainWindow|MessageBox|Label|PushButton|Application|Image|Pixmap|Painter|Color|Font)\b))"));
    QStringList offenders;
    for (const QString& f : sources()) {
        if (isWindowFile(f))
            continue;
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (widgetInclude.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders.append(f);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

void TestLayering::onlyThePrompterOpensDialogs()
{
    const QRegularExpression dialog(QStringLiteral(R"(\b(QMessageBox|QInputDialog|QFileDialog)\b)"));
    QStringList offenders;
    for (const QString& f : sources()) {
        if (f.endsWith(QStringLiteral("/guiprompter.cpp")) || f.endsWith(QStringLiteral("/guiprompter.h")))
            continue;
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (dialog.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders.append(f);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

// --- Folder order -------------------------------------------------------------
//
// platform < base < colours < slideshow < images < batch < legends < layout
// < preview < newshow < upload < app < windows (frm*, gui*) < main.cpp, cli.cpp.
// A logic file includes headers of its own folder or of a folder below it;
// windows include anything but main.

namespace {

const char* const kFolderOrder[] = {"platform", "base",   "colours", "slideshow", "images", "batch",
                                    "legends",  "layout", "preview", "newshow",   "upload", "app"};
constexpr int kWindowRank = 100;
constexpr int kProgramRank = 1000;

QString srcRoot()
{
    return QStringLiteral(PELMARK_SOURCE_DIR "/src/");
}

// The rank of a file named relative to src/ ("slideshow/open.cpp").
int Layer_Rank(const QString& relative)
{
    const QString name = relative.section(u'/', -1);
    if (!relative.contains(u'/'))
        return kProgramRank;
    if (name.startsWith(QStringLiteral("frm")) || name.startsWith(QStringLiteral("gui")))
        return kWindowRank;
    const QString folder = relative.section(u'/', 0, 0);
    for (int i = 0; i < int(std::size(kFolderOrder)); ++i)
        if (folder == QLatin1String(kFolderOrder[i]))
            return i;
    return -1; // a folder the order does not name
}

// Every "project/header.h" include of every source file, as (file, include).
QList<QPair<QString, QString>> ProjectIncludes(const QStringList& files)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QList<QPair<QString, QString>> found;
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString relative = f.mid(srcRoot().size());
        auto it = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (QFileInfo::exists(srcRoot() + target))
                found.append({relative, target});
        }
    }
    return found;
}

// Every line of a source file that is not a comment and matches re, as
// "folder/file.cpp:line: text", added to offenders.
void CodeLines_Matching(const QString& path, const QStringList& lines, const QRegularExpression& re,
                        QStringList& offenders)
{
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).trimmed().startsWith(QStringLiteral("//")) && re.match(lines.at(i)).hasMatch())
            offenders.append(QStringLiteral("%1:%2: %3")
                                 .arg(path.mid(srcRoot().size()))
                                 .arg(i + 1)
                                 .arg(lines.at(i).trimmed()));
}

} // namespace

void TestLayering::includesFollowTheFolderOrder()
{
    QStringList offenders;
    for (const auto& [file, include] : ProjectIncludes(sources())) {
        const int from = Layer_Rank(file);
        const int to = Layer_Rank(include);
        if (from < 0) {
            offenders.append(file + QStringLiteral(": a folder the layer order does not name"));
            continue;
        }
        if (to < 0) {
            offenders.append(file + QStringLiteral(" includes ") + include +
                             QStringLiteral(": a folder the layer order does not name"));
            continue;
        }
        const bool sameFolder = file.section(u'/', 0, 0) == include.section(u'/', 0, 0);
        const bool allowed =
            to < kWindowRank ? (to <= from && (sameFolder || to < from)) : from >= kWindowRank;
        if (!allowed && to != kProgramRank)
            offenders.append(file + QStringLiteral(" includes ") + include);
        if (to == kProgramRank)
            offenders.append(file + QStringLiteral(" includes the program file ") + include);
    }
    QVERIFY2(offenders.isEmpty(),
             qPrintable(QStringLiteral("against the folder order:\n") + offenders.join(u'\n')));
}

// A logic file includes no window (frm*) or Qt-widgets piece (gui*): what a
// window shows reaches it through the session's signals and window models.
void TestLayering::logicIncludesNoWindow()
{
    QStringList offenders;
    for (const auto& [file, include] : ProjectIncludes(sources())) {
        if (isWindowFile(srcRoot() + file) || !file.contains(u'/'))
            continue;
        if (isWindowFile(srcRoot() + include))
            offenders.append(file + QStringLiteral(" includes ") + include);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

// AppState (app/appstate.h) is the object of app/ that makes the owners and
// wires them: logic below app/ takes the owner it works on (the slideshow
// document, the settings, the batch state...), or its subsystem's struct of
// them, never the whole state.
void TestLayering::onlyAppTakesTheWholeAppState()
{
    QStringList offenders;
    for (const auto& [file, include] : ProjectIncludes(sources())) {
        if (include != QLatin1String("app/appstate.h") || isWindowFile(srcRoot() + file) ||
            file.startsWith(QStringLiteral("app/")) || !file.contains(u'/'))
            continue;
        offenders.append(file + QStringLiteral(" includes app/appstate.h: take the owner it works on"));
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

// A logic operation runs to its end or as a job; it never lets the event
// loop run user input in its middle (a second save inside a save).
void TestLayering::logicNeverYields()
{
    const QRegularExpression yield(QStringLiteral(R"re(\byield\s*\()re"));
    QStringList offenders;
    for (const QString& f : sources()) {
        if (isWindowFile(f))
            continue;
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        CodeLines_Matching(f, QString::fromUtf8(file.readAll()).split(u'\n'), yield, offenders);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

// State is kept, never read back from how it is shown: the Java list's back
// colour, the sort button's caption, the direction label, a status text.
void TestLayering::noStateReadBackFromTheScreen()
{
    struct Rule
    {
        const char* pattern;
        bool logicOnly;
    };
    const Rule rules[] = {
        {R"re(\bbackColor\(\))re", true},
        {R"re(\b(sortCaption|modeButtonCaption|reverseText|legendBackColor|protectionColour)\s*(==|!=))re",
         false},
        {R"re(\b(sortCaption|modeButtonCaption|reverseText|legendBackColor|protectionColour)\s*\.\s*(compare|startsWith|endsWith|contains|toUpper|toLower)\s*\()re",
         false},
        {R"re(\bInfoLine\.text\(\)\s*(==|!=|\.\s*(compare|startsWith|endsWith|contains)\s*\())re", false},
        {R"re(==\s*Legend_NoLegendText\(\))re", false},
    };
    QStringList offenders;
    for (const QString& f : sources()) {
        const QString name = f.section(u'/', -1);
        if (name.startsWith(QStringLiteral("listmodel.")))
            continue; // the list model keeps the colour it shows
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const Rule& rule : rules) {
            if (rule.logicOnly && isWindowFile(f))
                continue;
            CodeLines_Matching(f, lines, QRegularExpression(QString::fromLatin1(rule.pattern)), offenders);
        }
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestLayering)
#include "tst_layering.moc"
