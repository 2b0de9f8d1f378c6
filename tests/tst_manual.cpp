/*
 * Checks the help manual against the source tree and against the running main window. Window
 * captions collected from the window sources and from a list kept beside the test must appear in
 * the manual as a reader sees it, and every picture, file link and anchor link of two manual pages
 * must resolve. Pressing the help action opens the user manual in a help window that a second
 * press reuses. When the manual file is missing, the action opens no window and shows a message
 * instead.
 */
#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/programfolder.h"
#include "fakeprompter.h"
#include "preview/debugmenu.h"
#include "preview/frmWeb.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Source folder fixed at build time; every check reads the files under it.
const QString kSource = QStringLiteral(PELMARK_SOURCE_DIR);

QString readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty string, which the tests catch with their
    // isEmpty checks.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString manualFolder()
{
    return kSource + QStringLiteral("/data/manual");
}

// The page as a reader sees it: tags gone, entities read, blanks collapsed.
QString visibleText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    // Blanks are collapsed, so a caption must be simplified the same way before it is looked up.
    return document.toPlainText().simplified();
}

// Every literal caption a window file sets, and the list kept beside this test.
QStringList windowCaptions()
{
    QStringList captions;
    // Catches only captions written as a literal inside setWindowTitle; captions built any other
    // way must be listed in manual_captions.txt.
    const QRegularExpression literal(QStringLiteral("setWindowTitle\\(QStringLiteral\\(\"([^\"]*)\"\\)\\)"));
    QDirIterator files(kSource + QStringLiteral("/src"), {QStringLiteral("frm*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString text = readText(files.next());
        for (const QRegularExpressionMatch& match : literal.globalMatch(text))
            captions.append(match.captured(1));
    }
    const QStringList listed =
        readText(kSource + QStringLiteral("/tests/manual_captions.txt")).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : listed)
        if (!line.startsWith(u'#') && !line.trimmed().isEmpty())
            captions.append(line);
    return captions;
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT

  private slots:
    void everyWindowCaptionIsInTheManual();
    void everyPictureAndLinkOfTheManualExists_data();
    void everyPictureAndLinkOfTheManualExists();
    void helpShowsTheManualInThePelmarkHelpWindow();
    void missingManualIsTold();
};

void TestManual::everyWindowCaptionIsInTheManual()
{
    const QStringList captions = windowCaptions();
    // The collection itself must work: the window files set a dozen captions.
    QVERIFY2(captions.size() >= 12, qPrintable(captions.join(u'|')));
    QVERIFY(captions.contains(QStringLiteral(" Font and Back Colors Used in Program and Web")));
    const QString manual = visibleText(readText(manualFolder() + QStringLiteral("/manual_22-07-12.htm")));
    QVERIFY(!manual.isEmpty());
    QStringList missing;
    for (const QString& caption : captions)
        if (!manual.contains(caption.simplified()))
            missing.append(QLatin1Char('"') + caption + QLatin1Char('"'));
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("captions missing from the manual: ") + missing.join(u',')));
}

void TestManual::everyPictureAndLinkOfTheManualExists_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("user manual") << QStringLiteral("manual_22-07-12.htm");
    QTest::newRow("debug page") << QStringLiteral("manual_20-01-17.htm");
}

void TestManual::everyPictureAndLinkOfTheManualExists()
{
    QFETCH(QString, page);
    const QString html = readText(manualFolder() + u'/' + page);
    QVERIFY(!html.isEmpty());
    // All anchor names are gathered first, so a link may point to an anchor that appears later in
    // the page.
    QSet<QString> anchors;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\"")).globalMatch(html))
        anchors.insert(m.captured(1));

    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html))
        QVERIFY2(QFile::exists(manualFolder() + u'/' + m.captured(1)), qPrintable(m.captured(1)));
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).globalMatch(html)) {
        const QString target = m.captured(1);
        if (target.startsWith(u'#'))
            QVERIFY2(anchors.contains(target.mid(1)), qPrintable(target));
        else
            QVERIFY2(QFile::exists(manualFolder() + u'/' + target), qPrintable(target));
    }
}

void TestManual::helpShowsTheManualInThePelmarkHelpWindow()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    FakePrompter prompter;
    AppState app(prompter);
    app.launcher.setDryRun(true);
    auto* w = new frmMain(app);
    w->show();
    auto* manual = w->findChild<QAction*>(QStringLiteral("HelpItem(0)"));
    QVERIFY(manual);
    QCOMPARE(manual->text().remove(u'&'), QStringLiteral("User Manual..."));
    QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
    manual->trigger();

    // QPointer turns null if the help window is deleted, so the checks below cannot touch a freed
    // window.
    QPointer<frmWeb> web = w->findChild<frmWeb*>();
    QVERIFY(web);
    QVERIFY(web->isVisible());
    QCOMPARE(web->windowTitle(), QStringLiteral(" Pelmark Help"));
    QCOMPARE(web->browser()->source(), QUrl::fromLocalFile(Manual_UserManualPath(app)));
    QCOMPARE(web->browser()->documentTitle(), QStringLiteral("Pelmark User Manual"));
    QVERIFY(web->browser()->toPlainText().contains(QStringLiteral("Edit Slideshow Layout")));
    // The pictures come from beside the page in the program folder.
    QVERIFY(QFile::exists(env.programFolder() + QStringLiteral("/manual/shot_frmColor.png")));
    QVERIFY(prompter.messages.isEmpty());

    // A second F1 reuses the window.
    manual->trigger();
    // The second press found the open help window, so there is still only one.
    QCOMPARE(w->findChildren<frmWeb*>().size(), 1);
    // The help window is a child of the main window, so Qt deletes it along with the main window.
    delete w;
}

void TestManual::missingManualIsTold()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    app.ProgramFolder = env.programFolder();
    auto* w = new frmMain(app);
    // Removed after the window is built, so the action finds the manual missing only when it is
    // triggered.
    QFile::remove(Manual_UserManualPath(app));
    w->findChild<QAction*>(QStringLiteral("HelpItem(0)"))->trigger();
    QVERIFY(w->findChildren<frmWeb*>().isEmpty());
    // value(0) gives an empty string when no message was shown, so that case fails the comparison
    // instead of reading past the list.
    QCOMPARE(prompter.titles().value(0), QStringLiteral(" HELP FILE NOT FOUND"));
    delete w;
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
