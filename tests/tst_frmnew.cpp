/*
 * Tests the new-slideshow window: its controls and layout, the filtering of typed title
 * characters, the Create Folder, Import Images and Create JavaScript steps, and the ways it
 * closes. Before each test, init builds a fresh environment, prompter and AppState, copies part of
 * the shipped css templates into the program folder, and points File1 at site7/slideshow under the
 * websites folder, which frmNew takes as the parent of the new folder. cleanup tears this down in
 * reverse order. Tests open the window through open(), reach controls by objectName with
 * control<T>(), and type titles with type(). The QPointer lets a test see the window delete itself
 * once closed.
 */
#include "app/appstate.h"
#include "fakeprompter.h"
#include "newshow/frmNew.h"
#include "platform/textfile.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestFrmNew : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void controls();
    void refusedCharacterNeverReachesTheTitle();
    void titleInUseDisablesCreateFolder();
    void threeStepsCloseTheWindow();
    void exitClosesAndLeavesTheFolder();
    void closedByTheMainWindow();
    void warnsOnceOutsideTheWebsitesFolder();

  private:
    frmNew* open();
    template <typename T> T* control(const QString& name) const
    {
        // Returns null, with a warning naming the control, when the window is gone or no child has
        // that name.
        T* c = m_window ? m_window->findChild<T*>(name) : nullptr;
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    void type(const QString& text);

    // Held in unique_ptrs so init and cleanup decide when each object is built and destroyed for
    // every test.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<AppState> m_app;
    QString m_parent;
    // Becomes null once the window deletes itself, which the close tests wait for.
    QPointer<frmNew> m_window;
};

void TestFrmNew::init()
{
    m_env = std::make_unique<TestEnv>();
    m_prompter = std::make_unique<FakePrompter>();
    m_app = std::make_unique<AppState>(*m_prompter);
    const QString css = m_env->programFolder() + QStringLiteral("/css");
    QDir().mkpath(css);
    const QDir shipped(TestEnv::installedData() + QStringLiteral("/css"));
    // The text templates and the one picture a new slideshow gets (copying
    // every gradient picture would only slow the tests down).
    const QStringList wanted{QStringLiteral("*.txt"), QStringLiteral("*.css"), QStringLiteral("index.*"),
                             QStringLiteral("background_gradient.jpg")};
    for (const QString& name : shipped.entryList(wanted, QDir::Files))
        QFile::copy(shipped.filePath(name), css + u'/' + name);
    // The website ID shown by the window comes from this path, giving "site7" in its first label.
    m_parent = m_env->websitesFolder() + QStringLiteral("/site7/slideshow");
    QDir().mkpath(m_parent);
    m_app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    m_app->File1.setPath(m_parent);
}

// The window goes first because it refers to the AppState, and the AppState goes before the
// prompter it was built on.
void TestFrmNew::cleanup()
{
    delete m_window.data();
    m_app.reset();
    m_prompter.reset();
    m_env.reset();
}

frmNew* TestFrmNew::open()
{
    m_window = new frmNew(*m_app);
    m_window->show();
    return m_window;
}

// Keys as the user types them: each a press and a release.
void TestFrmNew::type(const QString& text)
{
    // Each character is sent as a key event carrying its text, not set with setText, so the box's
    // own key handling decides whether it goes in.
    auto* box = control<QLineEdit>(QStringLiteral("txtSubFolder"));
    QVERIFY(box);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

void TestFrmNew::controls()
{
    open();
    QCOMPARE(m_window->objectName(), QStringLiteral("frmNew"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" New Slideshow"));
    // The size is given as 6075 by 3120 twips at 15 twips per pixel, which is 405 by 208 pixels.
    QCOMPARE(m_window->size(), QSize(6075 / 15, 3120 / 15));
    QVERIFY(m_app->NewSlideshowWindowOpen);

    QCOMPARE(control<QLabel>(QStringLiteral("lblFolderPath(0)"))->text(),
             QStringLiteral("Slideshow Folder for Website with ID = site7 :"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblSlideshowFolder(0)"))->text(), m_parent + u'/');
    QCOMPARE(control<QLabel>(QStringLiteral("lblSubFolder"))->text(),
             QStringLiteral("Title of New Slideshow :"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblFolderPath(1)"))->text(),
             QStringLiteral("New Slideshow Subfolder:"));
    // Reads "?" until a title is typed.
    QCOMPARE(control<QLabel>(QStringLiteral("lblSlideshowFolder(1)"))->text(), QStringLiteral("?"));
    QCOMPARE(control<QLabel>(QStringLiteral("InfoLine"))->text(), QStringLiteral(" Ready..."));
    QVERIFY(control<QLineEdit>(QStringLiteral("txtSubFolder"))->text().isEmpty());

    const QStringList captions{QStringLiteral("Create Folder"), QStringLiteral("Import Images"),
                               QStringLiteral("Create JavaScript"), QStringLiteral("Exit")};
    // At the start only Create Folder and Exit can be used.
    const bool enabled[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        auto* button = control<QPushButton>(QStringLiteral("cmdAction(%1)").arg(i));
        QVERIFY(button);
        QCOMPARE(button->text(), captions.at(i));
        QCOMPARE(button->isEnabled(), enabled[i]);
    }
    // Left to right: Create JavaScript, Import Images, Create Folder, Exit.
    QVERIFY(control<QPushButton>(QStringLiteral("cmdAction(2)"))->x() <
            control<QPushButton>(QStringLiteral("cmdAction(1)"))->x());
    QVERIFY(control<QPushButton>(QStringLiteral("cmdAction(0)"))->x() <
            control<QPushButton>(QStringLiteral("cmdAction(3)"))->x());
}

void TestFrmNew::refusedCharacterNeverReachesTheTitle()
{
    open();
    type(QStringLiteral("Sø"));
    auto* box = control<QLineEdit>(QStringLiteral("txtSubFolder"));
    auto* info = control<QLabel>(QStringLiteral("InfoLine"));
    // The ø key is refused, so the box keeps "S" and the info line names the refused character.
    QCOMPARE(box->text(), QStringLiteral("S"));
    QCOMPARE(info->text(), QStringLiteral(" This character is NOT allowed in a slideshow Title : \" ø \""));
    type(QStringLiteral("ea"));
    QCOMPARE(box->text(), QStringLiteral("Sea"));
    // The next accepted keys clear the message and leave "Sea".
    QCOMPARE(info->text(), QString());
    QVERIFY(
        control<QLabel>(QStringLiteral("lblSlideshowFolder(1)"))->text().startsWith(QStringLiteral("...")));
    QVERIFY(control<QPushButton>(QStringLiteral("cmdAction(0)"))->isEnabled());
}

void TestFrmNew::titleInUseDisablesCreateFolder()
{
    // A Winter folder already exists, so that title is taken.
    QDir().mkpath(m_parent + QStringLiteral("/Winter"));
    open();
    type(QStringLiteral("Winter"));
    QCOMPARE(control<QLabel>(QStringLiteral("lblSlideshowFolder(1)"))->text(),
             QStringLiteral("This Slideshow Title Is Already In Use !"));
    QVERIFY(!control<QPushButton>(QStringLiteral("cmdAction(0)"))->isEnabled());
    // Typing "2" makes the title "Winter2", which is free, so Create Folder is enabled again.
    type(QStringLiteral("2"));
    QVERIFY(control<QPushButton>(QStringLiteral("cmdAction(0)"))->isEnabled());
}

void TestFrmNew::threeStepsCloseTheWindow()
{
    open();
    type(QStringLiteral("Beach"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdAction(0)")), Qt::LeftButton);
    const QString folder = m_parent + QStringLiteral("/Beach/");
    // Creating the folder copies the layout templates into its _layout subfolder.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("_layout/jas_7-col.css")));
    QVERIFY(!control<QPushButton>(QStringLiteral("cmdAction(0)"))->isEnabled());
    QVERIFY(control<QPushButton>(QStringLiteral("cmdAction(1)"))->isEnabled());
    // Once the folder exists the title can no longer be edited.
    QVERIFY(control<QLineEdit>(QStringLiteral("txtSubFolder"))->isReadOnly());
    QCOMPARE(control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral(" New slideshow folder successfully created..."));

    // The two queued files act as the import dialog's choice; "One.JPG" is listed afterwards as
    // "One.jpg".
    m_prompter->files.enqueue({m_env->writeFile(QStringLiteral("cam/One.JPG"), "1"),
                               m_env->writeFile(QStringLiteral("cam/two.jpg"), "2")});
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdAction(1)")), Qt::LeftButton);
    QVERIFY(control<QPushButton>(QStringLiteral("cmdAction(2)"))->isEnabled());
    QVERIFY(!control<QPushButton>(QStringLiteral("cmdAction(1)"))->isEnabled());
    QCOMPARE(m_app->File1.items(), (QStringList{QStringLiteral("One.jpg"), QStringLiteral("two.jpg")}));

    // Create JavaScript is the last step and closes the window by itself.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdAction(2)")), Qt::LeftButton);
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!m_app->NewSlideshowWindowOpen);
    QVERIFY(m_app->SlideshowChanged);
    // The window is gone and no longer listens: asking it to close again is harmless.
    emit m_app->session.newSlideshowWindowCloseRequested();
    QVERIFY(!m_app->NewSlideshowWindowOpen);

    QStringList lines;
    // The written _jas.php must hold 43 lines, with no '§' left in any of them.
    QVERIFY(TextFile_ReadLines(folder + QStringLiteral("_jas.php"), lines, false));
    QCOMPARE(lines.size(), 43);
    QVERIFY(!lines.join(QString()).contains(u'§'));
    QCOMPARE(m_app->List1.items(), (QStringList{QStringLiteral("One.jpg"), QStringLiteral("two.jpg")}));
}

void TestFrmNew::exitClosesAndLeavesTheFolder()
{
    open();
    type(QStringLiteral("Keep"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdAction(0)")), Qt::LeftButton);
    // Reset here so that the check below shows that Exit itself sets SlideshowChanged.
    m_app->SlideshowChanged = false;
    QTest::mouseClick(control<QPushButton>(QStringLiteral("cmdAction(3)")), Qt::LeftButton);
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!m_app->NewSlideshowWindowOpen);
    QVERIFY(m_app->SlideshowChanged);
    // Exit keeps the created folder and its _jas.php in place.
    QVERIFY(QFileInfo::exists(m_parent + QStringLiteral("/Keep/_jas.php")));
}

void TestFrmNew::closedByTheMainWindow()
{
    open();
    // The session's close request alone is enough to close and delete the window.
    emit m_app->session.newSlideshowWindowCloseRequested();
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!m_app->NewSlideshowWindowOpen);
}

void TestFrmNew::warnsOnceOutsideTheWebsitesFolder()
{
    // A folder outside the websites folder gives no website ID, so the first label shows an empty
    // ID.
    m_app->File1.setPath(m_env->makeFolder(QStringLiteral("loose/slideshow")));
    // Cancelling the warning still lets the window open.
    m_prompter->answers.enqueue(Prompter::Answer::Cancel); // the window opens all the same
    open();
    QCOMPARE(m_prompter->titles(), QStringList{QStringLiteral(" NOT STANDARD SLIDESHOW LOCATION !")});
    QVERIFY(m_window->isVisible());
    QCOMPARE(control<QLabel>(QStringLiteral("lblFolderPath(0)"))->text(),
             QStringLiteral("Slideshow Folder for Website with ID =  :"));
    m_window->close();
    QTRY_VERIFY(m_window.isNull());
    open();
    // The second open adds no message, so the warning is shown only once.
    QCOMPARE(m_prompter->messages.size(), 1);
}

QTEST_MAIN(TestFrmNew)
#include "tst_frmnew.moc"
