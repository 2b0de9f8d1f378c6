/*
 * Tests the preferences window (frmPref): what it loads into its controls, and when its values are
 * written back to AppState and to stored settings. init gives every test a fresh TestEnv,
 * FakePrompter and AppState with known Apache values and horizontal thumbnails; cleanup flushes
 * pending deletes before tearing these down in reverse order. The window is created on the heap
 * and watched with QPointer because closing it ends in its deletion. The checks show two paths:
 * the orientation check box stores at once, while the typed texts and other values are stored when
 * the window closes, by Accept, by close() or by its parent's deletion. Stored values are read
 * back with storedText.
 */
#include "app/appstate.h"
#include "app/frmPref.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "fakeprompter.h"
#include "storedsettings.h"
#include "testenv.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestFrmPref : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void windowShape();
    void originalsSettingIsKept();
    void loadFillsTheBoxes_data();
    void loadFillsTheBoxes();
    void uncheckingStoresAtOnce();
    void debugBoxSetsDebugOn();
    void closingStoresTypedTexts_data();
    void closingStoresTypedTexts();
    void unloadWithoutCloseStillStores();

  private:
    // The three are reset in reverse of their creation in cleanup, since AppState holds a
    // reference to the prompter.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<AppState> m_app;
};

namespace {

// Logs the name of a control that is not found, then returns null, so a following QVERIFY failure
// comes with a hint.
template <typename T> T* control(QWidget* window, const QString& name)
{
    auto* c = window->findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}

} // namespace

void TestFrmPref::init()
{
    m_env = std::make_unique<TestEnv>();
    m_prompter = std::make_unique<FakePrompter>();
    m_app = std::make_unique<AppState>(*m_prompter);
    // Known values that loadFillsTheBoxes and closingStoresTypedTexts compare against.
    m_app->ApacheDocumentRoot = QStringLiteral("/srv/www");
    m_app->ApacheLocalServer = QStringLiteral("localhost:8080");
    // 1 means horizontal; uncheckingStoresAtOnce expects the box to start checked because of it.
    m_app->ThumbnailOrientation = 1;
}

void TestFrmPref::cleanup()
{
    // Runs before m_app is reset, so windows still waiting to be deleted go while the state they
    // were built on exists.
    flushDeletes();
    m_app.reset();
    m_prompter.reset();
    m_env.reset();
}

void TestFrmPref::windowShape()
{
    QPointer<frmPref> w = new frmPref(*m_app);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Preferences"));
    // The classic 343 x 206, one row taller for what the upload sends of the originals.
    QCOMPARE(w->size(), QSize(343, 234));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    // The title bar offers no minimize, maximize or close button, and the window is not modal.
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!w->isModal());

    const QList<std::pair<QString, QString>> labels{
        {QStringLiteral("Label(8)"), QStringLiteral("SlideShow Settings :")},
        {QStringLiteral("Label(11)"), QStringLiteral("Thumbnails Display:")},
        {QStringLiteral("Label(2)"), QStringLiteral("Local Apache Webserver httpd.conf :")},
        {QStringLiteral("Label(0)"), QStringLiteral("Document Root:")},
        {QStringLiteral("Label(1)"), QStringLiteral("Server Name and Port:")}};
    // Each label is found by its indexed object name and must carry the exact caption.
    for (const auto& [name, text] : labels) {
        QLabel* label = control<QLabel>(w, name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }
    QLabel* heading = control<QLabel>(w, QStringLiteral("Label(2)"));
    QVERIFY(heading->font().bold());
    // The Apache heading is bold and drawn in #000080.
    QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(QStringLiteral("#000080")));
    QVERIFY(control<QFrame>(w, QStringLiteral("Line(0)")));
    QVERIFY(control<QFrame>(w, QStringLiteral("Line(2)")));
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("chkThumbnailOrientation"))->text(),
             QStringLiteral("Display Thumbnails Horizontally"));
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("chkDebugOn"))->text(),
             QStringLiteral("Show debug text in Notepad++"));
    auto* accept = control<QPushButton>(w, QStringLiteral("cmdPrefClose"));
    QVERIFY(accept);
    QCOMPARE(accept->text(), QStringLiteral("Accept"));
    QCOMPARE(accept->toolTip(), QStringLiteral(" Save and implement changes "));
    auto* originals = control<QComboBox>(w, QStringLiteral("cmbUploadOriginals"));
    QVERIFY(originals);
    // Without a stored value the originals list selects without-location, among three choices
    // identified by their data.
    QCOMPARE(originals->currentData().toString(), QStringLiteral("without-location"));
    QCOMPARE(originals->count(), 3);
    delete w;
}

// A choice of originals is stored when the window closes and is selected again by a new window.
void TestFrmPref::originalsSettingIsKept()
{
    QPointer<frmPref> w = new frmPref(*m_app);
    auto* originals = control<QComboBox>(w, QStringLiteral("cmbUploadOriginals"));
    originals->setCurrentIndex(originals->findData(QStringLiteral("copies-only")));
    w->close();
    // Closing leads to deletion; flushing makes sure the window's work on close is done before
    // reading the setting.
    flushDeletes();
    QCOMPARE(Settings_Text(m_app->settings, SettingKey::UploadOriginals), QStringLiteral("copies-only"));
    w = new frmPref(*m_app);
    QCOMPARE(control<QComboBox>(w, QStringLiteral("cmbUploadOriginals"))->currentData().toString(),
             QStringLiteral("copies-only"));
    delete w;
}

void TestFrmPref::loadFillsTheBoxes_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("horizontal") << 1;
    QTest::newRow("vertical") << 0;
}

// Runs once for each orientation value.
void TestFrmPref::loadFillsTheBoxes()
{
    QFETCH(int, orientation);
    m_app->ThumbnailOrientation = orientation;
    // DebugOn is true, yet the debug box must load unchecked; loading does not read it.
    m_app->DebugOn = true;
    QPointer<frmPref> w = new frmPref(*m_app);
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("txtServerSettings(0)"))->text(),
             QStringLiteral("/srv/www"));
    QCOMPARE(control<QLineEdit>(w, QStringLiteral("txtServerSettings(1)"))->text(),
             QStringLiteral("localhost:8080"));
    QCOMPARE(control<QCheckBox>(w, QStringLiteral("chkThumbnailOrientation"))->isChecked(), orientation == 1);
    QVERIFY(!control<QCheckBox>(w, QStringLiteral("chkDebugOn"))->isChecked());
    // Loading leaves ThumbnailOrientation unchanged.
    QCOMPARE(m_app->ThumbnailOrientation, orientation);
    delete w;
}

void TestFrmPref::uncheckingStoresAtOnce()
{
    QPointer<frmPref> w = new frmPref(*m_app);
    w->show();
    auto* box = control<QCheckBox>(w, QStringLiteral("chkThumbnailOrientation"));
    QVERIFY(box->isChecked());
    // The click at x = 8, half way down, lands on the check box itself rather than past its text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(!box->isChecked());
    // Unchecking writes 0 to AppState and to the stored settings at once, while the window stays
    // open.
    QCOMPARE(m_app->ThumbnailOrientation, 0);
    QVERIFY(w->isVisible());
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("0"));

    // Checking again stores 1 the same way.
    box->click();
    QCOMPARE(m_app->ThumbnailOrientation, 1);
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("1"));
    w->close();
}

// The debug box switches DebugOn on and off with each click.
void TestFrmPref::debugBoxSetsDebugOn()
{
    QPointer<frmPref> w = new frmPref(*m_app);
    w->show();
    auto* box = control<QCheckBox>(w, QStringLiteral("chkDebugOn"));
    box->click();
    QVERIFY(m_app->DebugOn);
    box->click();
    QVERIFY(!m_app->DebugOn);
    w->close();
    // The switch belongs to this run only.
    QCOMPARE(storedText(QStringLiteral("DebugOn")), QStringLiteral("<missing>"));
}

void TestFrmPref::closingStoresTypedTexts_data()
{
    // Runs once closing by the Accept button and once by close() from code.
    QTest::addColumn<bool>("byAccept");
    QTest::newRow("Accept button") << true;
    QTest::newRow("closed by the program") << false;
}

void TestFrmPref::closingStoresTypedTexts()
{
    QFETCH(bool, byAccept);
    m_app->FileInfoFontSize = 12;
    QPointer<frmPref> w = new frmPref(*m_app);
    // Counts closed signals; both ways of closing must emit it exactly once.
    QSignalSpy closed(w.data(), &frmPref::closed);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    auto* root = control<QLineEdit>(w, QStringLiteral("txtServerSettings(0)"));
    auto* server = control<QLineEdit>(w, QStringLiteral("txtServerSettings(1)"));
    root->clear();
    // Leading and trailing spaces are typed on purpose; they must be kept exactly, with no
    // trimming.
    QTest::keyClicks(root, QStringLiteral("  /home/ann/my sites  "));
    server->clear();
    QTest::keyClicks(server, QStringLiteral(" 127.0.0.1:8000 "));
    // Typing alone changes nothing yet.
    QCOMPARE(m_app->ApacheDocumentRoot, QStringLiteral("/srv/www"));

    if (byAccept)
        QTest::mouseClick(control<QPushButton>(w, QStringLiteral("cmdPrefClose")), Qt::LeftButton);
    else
        w->close();
    // Deleting the closed window has to finish before w can be checked for null.
    flushDeletes();

    QVERIFY(w.isNull());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_app->ApacheDocumentRoot, QStringLiteral("  /home/ann/my sites  "));
    QCOMPARE(m_app->ApacheLocalServer, QStringLiteral(" 127.0.0.1:8000 "));
    QCOMPARE(storedText(QStringLiteral("ApacheDocumentRoot")), QStringLiteral("  /home/ann/my sites  "));
    QCOMPARE(storedText(QStringLiteral("ApacheLocalServer")), QStringLiteral(" 127.0.0.1:8000 "));
    // Values untouched in the window, such as FileInfoFontSize 12 and orientation 1, are stored on
    // close as well.
    QCOMPARE(storedText(QStringLiteral("FileInfoFontSize")), QStringLiteral("12"));
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("1"));
}

// Deleting the parent destroys the window without a close, and the typed server must still be
// stored.
void TestFrmPref::unloadWithoutCloseStillStores()
{
    auto* parent = new QWidget;
    auto* w = new frmPref(*m_app, parent);
    w->show();
    control<QLineEdit>(w, QStringLiteral("txtServerSettings(1)"))->setText(QStringLiteral("localhost:9999"));
    delete parent; // the owner goes away without closing the window first
    QCOMPARE(m_app->ApacheLocalServer, QStringLiteral("localhost:9999"));
    QCOMPARE(storedText(QStringLiteral("ApacheLocalServer")), QStringLiteral("localhost:9999"));
}

// Runs all private slots under a Qt application; the moc include builds the meta-object for the
// class declared here.
QTEST_MAIN(TestFrmPref)
#include "tst_frmpref.moc"
