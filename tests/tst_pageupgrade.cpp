// Slideshows and program folders as earlier Pelmark versions left them: their
// pages come to the current template on the next opening (the slideshow's own
// lines and the user's lines kept, the old page in _jas.php_old), and the
// program folder's page and script templates are brought up to date unless
// the user changed them.

#include "app/programfolder.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "showsession.h"
#include "slideshow/open.h"
#include "slideshow/pageupgrade.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Title the prompter records when an opening brings a slideshow's page up to date; the opening
// tests tell an update from none by looking for it among the prompter's titles.
const QString kPageUpdated = QStringLiteral(" PAGE UPDATED !");

// Reads a fixture template as the given earlier version left it, so version 3 and "jasphp.txt"
// read tests/fixtures/earlier/3/css/jasphp.txt under the source directory. The bytes are taken as
// Latin-1, one character per byte, so toLatin1 in the program-folder test gives back exactly the
// fixture's bytes.
QString earlierTemplate(int version, const QString& name)
{
    return QString::fromLatin1(
        readBytes(QStringLiteral(PELMARK_SOURCE_DIR "/tests/fixtures/earlier/%1/css/").arg(version) + name));
}

// A page as a version wrote it for a slideshow: the version's template with
// the slideshow's own lines filled in, lines trimmed, no final line break.
QStringList earlierPage(int version)
{
    // Only trailing lines that are blank after trimming are dropped, so joining the rest on CRLF
    // leaves no final line break and gives the 43 lines the test checks.
    QStringList lines = earlierTemplate(version, QStringLiteral("jasphp_template.txt")).split(kCrLf);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        line = line.trimmed();
    lines[5] = QStringLiteral("<title>Alpine summer</title>");
    lines[8] = QStringLiteral("@import url(\"_layout/jas_3-col.css\")");
    lines[16] = QStringLiteral("<!--Img=gradient_blue.jpg-->");
    lines[17] = QStringLiteral("<!--Bgr=background_gradient_blue.jpg-->");
    lines[21] = QStringLiteral("Two weeks in the Alps");
    lines[24] = QStringLiteral("&#169; 2026 Anna");
    return lines;
}

// Unlike earlierPage, the lines are not trimmed and only truly empty trailing lines are dropped,
// so each expected line is the current template's line exactly as written.
QStringList currentTemplate()
{
    QStringList lines = SlideshowFixture::canonicalPage(QStringLiteral("jasphp_template.txt")).split(kCrLf);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class PageUpgradeTest final : public QObject
{
    Q_OBJECT

  private slots:
    void earlierPagesComeToTheTemplate_data();
    void earlierPagesComeToTheTemplate();
    void currentPageStaysAsItIs();
    void olderSlideshowIsUpdatedOnOpening();
    void savedPageStaysAsItIsOnOpening();
    void programFolderTemplates_data();
    void programFolderTemplates();
};

// Each of the four earlier versions plain, then three variants: a protected page on version 2, a
// page a save had filled on version 4, and on version 3 a filled page that also carries a line of
// the user's own.
void PageUpgradeTest::earlierPagesComeToTheTemplate_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("protectedPage");
    QTest::addColumn<bool>("filledBySave");
    QTest::addColumn<bool>("userLine");
    for (int v = 1; v <= 4; ++v)
        QTest::addRow("version %d", v) << v << false << false << false;
    QTest::newRow("protected page") << 2 << true << false << false;
    QTest::newRow("saved with copies") << 4 << false << true << false;
    QTest::newRow("line of the user's own") << 3 << false << true << true;
}

void PageUpgradeTest::earlierPagesComeToTheTemplate()
{
    QFETCH(int, version);
    QFETCH(bool, protectedPage);
    QFETCH(bool, filledBySave);
    QFETCH(bool, userLine);
    QStringList old = earlierPage(version);
    // Every fixture version gives 43 lines, the same count the upgraded page must have, so line i
    // of the old page can be set beside line i of the template.
    QCOMPARE(old.size(), 43);
    if (protectedPage)
        old[0] = QStringLiteral("<?php include(\"../login.txt\"); ?>") + old[0];
    if (filledBySave) {
        old[6] =
            QStringLiteral("<meta name=\"description\" content=\"Alpine summer - Two weeks in the Alps\">");
        old[19] = QStringLiteral("<div id=\"pagetitle\">Alpine summer</div><div id=\"thumbnails\"></div>");
        old[28] = QStringLiteral(
            "<div id=\"image\"><img id=\"slide\" src=\"_jas_img/m_a.jpg\" srcset=\"_jas_img/m_a.jpg "
            "720w\" width=\"720\" height=\"480\" alt=\"A\" fetchpriority=\"high\"></div>");
    }
    if (userLine)
        old[34] = QStringLiteral("<!-- my visitor counter --><script src=\"/counter.js\"></script>");

    const QStringList now = currentTemplate();
    // Page and template go in as CRLF-joined text and the result is split the same way for the
    // line-by-line comparison.
    const QStringList upgraded = Page_BringToTemplate(old.join(kCrLf), now.join(kCrLf)).split(kCrLf);
    QCOMPARE(upgraded.size(), 43);
    for (int i = 0; i < 43; ++i) {
        const int line = i + 1;
        QString expected = now.at(i);
        // The one-based lines the upgrade takes from the old page; every other line must equal the
        // current template's line.
        if (line == 6 || line == 9 || line == 14 || line == 17 || line == 18 || line == 22 || line == 25)
            expected = old.at(i);
        // On a protected page the login include ends up in front of the template's first line, not
        // the old first line.
        if (line == 1 && protectedPage)
            expected = QStringLiteral("<?php include(\"../login.txt\"); ?>") + now.at(0);
        if (line == 35 && userLine)
            expected = old.at(i);
        // On a mismatch the message gives the one-based line number and what the upgrade made of
        // it.
        QVERIFY2(upgraded.at(i) == expected,
                 qPrintable(QStringLiteral("line %1: %2").arg(line).arg(upgraded.at(i))));
    }
    // Brought up to date once, a page stays as it is.
    QCOMPARE(Page_BringToTemplate(upgraded.join(kCrLf), now.join(kCrLf)), upgraded.join(kCrLf));
}

void PageUpgradeTest::currentPageStaysAsItIs()
{
    SlideshowFixture fixture;
    const QString page = fixture.pageText();
    // A page as the fixture writes it already matches the current template and comes back
    // unchanged.
    QCOMPARE(Page_BringToTemplate(page, currentTemplate().join(kCrLf)), page);
    // Pages the repair replaces anyway are no business of this step.
    const QString shorter = QStringList(earlierPage(2).mid(1)).join(kCrLf);
    // The version 2 page without its first line has 42 lines instead of 43, and the upgrade hands
    // it back as it was.
    QCOMPARE(Page_BringToTemplate(shorter, currentTemplate().join(kCrLf)), shorter);
}

void PageUpgradeTest::olderSlideshowIsUpdatedOnOpening()
{
    ShowSession s;
    SlideshowFixture fixture;
    fixture.columns = 3;
    const QString folder = s.create(fixture);
    const QString old = earlierPage(1).join(kCrLf);
    // The version 1 page, with no final line break, replaces the page the fixture created before
    // the slideshow is opened.
    QVERIFY(TextFile_Write(folder + QStringLiteral("_jas.php"), old));

    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    QVERIFY2(s.prompter.titles().contains(kPageUpdated), qPrintable(s.prompter.titles().join(u'|')));

    const QStringList page = s.file(QStringLiteral("_jas.php")).split(kCrLf);
    QCOMPARE(page.size(), 44); // 43 lines and the final line break
    // The slideshow's own lines (title, column import, background marker, description) come from
    // the old page.
    QCOMPARE(page.at(5), QStringLiteral("<title>Alpine summer</title>"));
    QCOMPARE(page.at(8), QStringLiteral("@import url(\"_layout/jas_3-col.css\")"));
    QCOMPARE(page.at(17), QStringLiteral("<!--Bgr=background_gradient_blue.jpg-->"));
    QCOMPARE(page.at(21), QStringLiteral("Two weeks in the Alps"));
    // The empty pictures list and the script reference are checked as parts the upgraded page must
    // contain.
    QVERIFY(page.contains(QStringLiteral("<ul id=\"pictures\"></ul>")));
    QVERIFY(page.join(kCrLf).contains(QStringLiteral("_jas_img/_jas_img.js")));
    // The backup is the old page unchanged, with one CRLF added at its end.
    QCOMPARE(s.file(QStringLiteral("_jas.php_old")), old + kCrLf);
    // After the opening the first replace field holds the page's title, with a leading space.
    QCOMPARE(s.app->frmPHP.txtReplace[0], QStringLiteral(" Alpine summer"));

    // The next opening finds nothing to update.
    s.prompter.clear();
    // The folder is pointed at again, so the second opening reads the page the first one wrote.
    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    QVERIFY(!s.prompter.titles().contains(kPageUpdated));
}

void PageUpgradeTest::savedPageStaysAsItIsOnOpening()
{
    ShowSession s;
    SlideshowFixture fixture;
    const QString folder = s.create(fixture);
    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    // The list for visitors without JavaScript as a save fills it.
    QString page = s.file(QStringLiteral("_jas.php"));
    // The page as opening left it ends in CRLF; that break is chopped before the list is filled
    // and the text written back.
    QVERIFY(page.endsWith(kCrLf));
    page.chop(kCrLf.size());
    const QString empty = QStringLiteral("<ul id=\"pictures\"></ul>");
    QVERIFY(page.contains(empty));
    page.replace(empty,
                 QStringLiteral("<ul id=\"pictures\"><li><a href=\"a.jpg\"><img src=\"a.jpg\" width=\"200\" "
                                "alt=\"\" loading=\"lazy\"><span>A</span></a></li></ul>"));
    QVERIFY(TextFile_Write(folder + QStringLiteral("_jas.php"), page));
    // These bytes are what both the page and its backup must equal after each later opening.
    const QByteArray saved = readBytes(folder + QStringLiteral("_jas.php"));

    // Opened again and again, the page is of this version: no update is
    // announced, the page keeps its list, its backup is the page as saved.
    for (int i = 0; i < 2; ++i) {
        // Earlier messages are cleared so each round judges only its own opening; from the second
        // round on the backup from the first is already there.
        s.prompter.clear();
        s.point(folder);
        QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
        QVERIFY2(!s.prompter.titles().contains(kPageUpdated), qPrintable(s.prompter.titles().join(u'|')));
        QCOMPARE(readBytes(folder + QStringLiteral("_jas.php")), saved);
        QCOMPARE(readBytes(folder + QStringLiteral("_jas.php_old")), saved);
    }
}

void PageUpgradeTest::programFolderTemplates_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("changedByUser");
    for (int v = 1; v <= 4; ++v)
        QTest::addRow("version %d", v) << v << false;
    QTest::newRow("changed by the user") << 3 << true;
}

void PageUpgradeTest::programFolderTemplates()
{
    QFETCH(int, version);
    QFETCH(bool, changedByUser);
    TestEnv env;
    // The program folder as the earlier version filled it.
    QVERIFY(ProgramFolder_Prepare());
    const QString css = Paths_ProgramFolder() + QStringLiteral("/css/");
    const QStringList names{QStringLiteral("jasphp.txt"), QStringLiteral("jasphp_template.txt"),
                            QStringLiteral("js_left.txt"), QStringLiteral("js_right.txt"),
                            QStringLiteral("jasjs.txt")};
    for (const QString& name : names) {
        QFile file(css + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Latin-1 back to bytes gives the fixture file exactly, so apart from the user's change
        // the folder holds the earlier version byte for byte.
        QByteArray bytes = earlierTemplate(version, name).toLatin1();
        // The user's change alters one attribute, so this jasphp.txt differs from the earlier
        // version's file.
        if (changedByUser && name == QLatin1String("jasphp.txt"))
            bytes.replace("<html lang=\"en\">", "<html lang=\"de\">");
        file.write(bytes);
    }
    // The template as the user left it: the bytes Prepare must not touch.
    const QByteArray userPage = readBytes(css + QStringLiteral("jasphp.txt"));

    QString error;
    QStringList kept;
    // The Prepare under test: through kept it reports the templates it left in place because the
    // user changed them.
    QVERIFY2(ProgramFolder_Prepare(&error, &kept), qPrintable(error));

    const QString installed = TestEnv::installedData() + QStringLiteral("/css/");
    // Each template the user did not change must now equal the installed data's copy byte for
    // byte.
    for (const QString& name : names) {
        if (changedByUser && name == QLatin1String("jasphp.txt"))
            QCOMPARE(readBytes(css + name), userPage);
        else
            QVERIFY2(readBytes(css + name) == readBytes(installed + name), qPrintable(name));
    }
    // Kept templates are named relative to the program folder, while the text made from them names
    // the full path.
    QCOMPARE(kept, changedByUser ? QStringList{QStringLiteral("css/jasphp.txt")} : QStringList());
    if (changedByUser)
        QVERIFY(ProgramFolder_KeptTemplatesText(kept).contains(css + QStringLiteral("jasphp.txt")));

    // Told once: the next start keeps the template without a word.
    QVERIFY(ProgramFolder_Prepare(&error, &kept));
    // The third Prepare reports nothing, though jasphp.txt still differs from the installed one.
    QVERIFY(kept.isEmpty());
    if (changedByUser)
        QCOMPARE(readBytes(css + QStringLiteral("jasphp.txt")), userPage);
}

QTEST_GUILESS_MAIN(PageUpgradeTest)
#include "tst_pageupgrade.moc"
