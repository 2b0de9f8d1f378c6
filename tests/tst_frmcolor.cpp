/*
 * Tests the colour window: that each named control exists, that the rows show ColourTable, that
 * clicks on a program value copy and convert it, that typing in the hex box converts without
 * touching the clipboard, that a sample click repaints the rows, and that Close deletes the
 * window. init builds a fresh TestEnv, prompter, AppState and shown frmColor before each test, and
 * cleanup deletes them in reverse order. Widgets are found by object name, the repeated ones as
 * "name(i)". Colours are read from the palette's Window and WindowText roles.
 */
#include "app/appstate.h"
#include "colours/colours.h"
#include "colours/frmColor.h"
#include "fakeprompter.h"
#include "testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Returns null after a warning naming the missing child. Callers dereference it at once, so
// everyControlIsThere is where the names are checked one by one.
template <typename T = QWidget> T* child(const QWidget* w, const QString& name)
{
    T* found = w->findChild<T*>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

// indexed("lblColors", 3) gives "lblColors(3)".
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}

QColor backOf(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}
QColor textOf(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

} // namespace

class TestFrmColor : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everyControlIsThere();
    void rowsShowTheTable();
    void programValueClickCopiesAndConverts();
    void typingKeepsTheUsersClipboard();
    void typedLetterShowsAsCapital();
    void samplesPaintTheRows();
    void closeButtonClosesTheWindow();

  private:
    TestEnv* m_env = nullptr;
    FakePrompter* m_prompter = nullptr;
    AppState* m_app = nullptr;
    // A QPointer becomes null when the window is deleted, which closeButtonClosesTheWindow checks,
    // and deleting its null data() in cleanup does nothing.
    QPointer<frmColor> m_window;
};

void TestFrmColor::init()
{
    m_env = new TestEnv;
    m_prompter = new FakePrompter;
    m_app = new AppState(*m_prompter);
    // The launcher is set to dry run before the window gets the AppState.
    m_app->launcher.setDryRun(true);
    m_window = new frmColor(*m_app);
    m_window->show();
    // Waits until the window is on screen so the mouse and key clicks reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// The window goes first because it was built on *m_app, and the app goes before the prompter it
// was built on.
void TestFrmColor::cleanup()
{
    delete m_window.data();
    delete m_app;
    delete m_prompter;
    delete m_env;
}

void TestFrmColor::everyControlIsThere()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" Font and Back Colors Used in Program and Web"));
    QStringList names{QStringLiteral("PanelColor"),
                      QStringLiteral("lblConversionTitle"),
                      QStringLiteral("lblColorsSample"),
                      QStringLiteral("LabellblEnter"),
                      QStringLiteral("txtConvertHeXColorValues"),
                      QStringLiteral("cmdHuevane"),
                      QStringLiteral("cmdClose")};
    // Four conversion rows, two chosen-colour labels and fourteen colour rows, each set with its
    // own name stem.
    for (int i = 0; i < 4; ++i)
        names << indexed("lblColorTitel", i) << indexed("lbnConversion", i) << indexed("lblConvertValue", i);
    for (int i = 0; i < 2; ++i)
        names << indexed("lblSelColor", i) << indexed("lblColorValue", i);
    for (int i = 0; i < 14; ++i)
        names << indexed("lblColors", i) << indexed("lblColorName", i) << indexed("lblColorVB", i)
              << indexed("lblColorWEB", i);
    for (const QString& name : names)
        QVERIFY2(m_window->findChild<QWidget*>(name), qPrintable(name));

    QCOMPARE(child<QLabel>(m_window, indexed("lblColorTitel", 0))->text(),
             QStringLiteral("Font & Background Color Samples"));
    QCOMPARE(child<QPushButton>(m_window, QStringLiteral("cmdHuevane"))->text(),
             QStringLiteral("Open Advanced Color Editor"));
    QCOMPARE(child<QLabel>(m_window, indexed("lbnConversion", 3))->text(), QStringLiteral("Clipboard = "));
    QCOMPARE(child<QLabel>(m_window, indexed("lblColorValue", 0))->text(), QStringLiteral("vbBLACK_G"));
    QCOMPARE(child<QLabel>(m_window, indexed("lblColorValue", 1))->text(), QStringLiteral("vbWHITE_G"));
    // The hex box takes six characters, three two-digit bytes.
    QCOMPARE(child<QLineEdit>(m_window, QStringLiteral("txtConvertHeXColorValues"))->maxLength(), 6);
}

void TestFrmColor::rowsShowTheTable()
{
    for (int i = 0; i < 14; ++i) {
        const ColourRow& row = ColourTable().at(i);
        QCOMPARE(child<QLabel>(m_window, indexed("lblColorName", i))->text(), row.name);
        QCOMPARE(child<QLabel>(m_window, indexed("lblColorVB", i))->text(), row.programValue);
        QCOMPARE(child<QLabel>(m_window, indexed("lblColorWEB", i))->text(), row.webValue);
        // Each sample's background is the row's sampleBgr passed through Colour_FromBgr.
        QCOMPARE(backOf(child(m_window, indexed("lblColors", i))), QColor(Colour_FromBgr(row.sampleBgr)));
    }
    const QLabel* sample = child<QLabel>(m_window, indexed("lblColors", 0));
    // Integer division gives 3915/15 = 261 by 360/15 = 24.
    QCOMPARE(sample->size(), QSize(3915 / 15, 360 / 15));
}

// Clicking row 4's program value replaces the user's clipboard text with "&H00804215&". The hex
// box shows its bytes 80 42 15 in reverse order as "154280". Conversion row 3, the "Clipboard = "
// row, shows the copied text on yellow, and row 2 shows the colour's name.
void TestFrmColor::programValueClickCopiesAndConverts()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
    QTest::mouseClick(child(m_window, indexed("lblColorVB", 4)), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("&H00804215&"));
    auto* entry = child<QLineEdit>(m_window, QStringLiteral("txtConvertHeXColorValues"));
    QCOMPARE(entry->text(), QStringLiteral("154280"));
    QCOMPARE(child<QLabel>(m_window, indexed("lblConvertValue", 3))->text(), QStringLiteral("&H00804215&"));
    QCOMPARE(backOf(child(m_window, indexed("lblConvertValue", 3))), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(child<QLabel>(m_window, indexed("lblConvertValue", 2))->text(), QStringLiteral("vbBLUE_DARK_G"));

    // Return converts the box: row 0 gets the web form "#154280", row 1 the program form, and the
    // sample is painted 0x15 0x42 0x80.
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(child<QLabel>(m_window, indexed("lblConvertValue", 0))->text(), QStringLiteral("#154280"));
    QCOMPARE(child<QLabel>(m_window, indexed("lblConvertValue", 1))->text(), QStringLiteral("&H00804215&"));
    QCOMPARE(backOf(child(m_window, QStringLiteral("lblColorsSample"))), QColor(0x15, 0x42, 0x80));

    // A click on the converted web value copies it.
    QTest::mouseClick(child(m_window, indexed("lblConvertValue", 0)), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#154280"));
}

// The box upper-cases what is typed, and the backspace and "9" leave "CFE2F9". Its bytes CF E2 F9
// read backwards give "&H00F9E2CF&". Typing and Return leave the clipboard alone: only clicks
// copy.
void TestFrmColor::typingKeepsTheUsersClipboard()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
    auto* entry = child<QLineEdit>(m_window, QStringLiteral("txtConvertHeXColorValues"));
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("cfe2f9"));
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClicks(entry, QStringLiteral("9"));
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(entry->text(), QStringLiteral("CFE2F9"));
    QCOMPARE(child<QLabel>(m_window, indexed("lblConvertValue", 1))->text(), QStringLiteral("&H00F9E2CF&"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's text"));
}

// Each letter is upper-cased as it is typed, and the cursor stays after it at 2.
void TestFrmColor::typedLetterShowsAsCapital()
{
    auto* entry = child<QLineEdit>(m_window, QStringLiteral("txtConvertHeXColorValues"));
    QTest::keyClicks(entry, QStringLiteral("a"));
    QCOMPARE(entry->text(), QStringLiteral("A"));
    QTest::keyClicks(entry, QStringLiteral("b"));
    QCOMPARE(entry->text(), QStringLiteral("AB"));
    QCOMPARE(entry->cursorPosition(), 2);
}

// A shift-click on sample 8 sets the second chosen colour, the background, to dark red, and the
// panel and the name and web labels take it. The chosen sample grows to 4100/15 = 273 and loses
// its frame, while sample 7 stays 261 wide.
void TestFrmColor::samplesPaintTheRows()
{
    QTest::mouseClick(child(m_window, indexed("lblColors", 8)), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(child<QLabel>(m_window, indexed("lblColorValue", 1))->text(), QStringLiteral("vbRED_DARK_G"));
    const QColor darkRed(0x96, 0x00, 0x00);
    QCOMPARE(backOf(child(m_window, QStringLiteral("PanelColor"))), darkRed);
    for (int i = 0; i < 14; ++i) {
        QCOMPARE(backOf(child(m_window, indexed("lblColorName", i))), darkRed);
        QCOMPARE(backOf(child(m_window, indexed("lblColorWEB", i))), darkRed);
    }
    // The chosen sample is drawn wide and without its border.
    const auto* chosen = child<QLabel>(m_window, indexed("lblColors", 8));
    QCOMPARE(chosen->width(), 4100 / 15);
    QCOMPARE(chosen->frameShape(), QFrame::NoFrame);
    QCOMPARE(child<QLabel>(m_window, indexed("lblColors", 7))->width(), 3915 / 15);

    // A plain click on sample 13 sets the first chosen colour, the text colour, to white, and each
    // program value label's text turns white.
    QTest::mouseClick(child(m_window, indexed("lblColors", 13)), Qt::LeftButton);
    QCOMPARE(child<QLabel>(m_window, indexed("lblColorValue", 0))->text(), QStringLiteral("vbWHITE_G"));
    for (int i = 0; i < 14; ++i)
        QCOMPARE(textOf(child(m_window, indexed("lblColorVB", i))), QColor(Qt::white));
}

// The deletion after Close is deferred, so the posted DeferredDelete events are run before the
// QPointer is checked for null.
void TestFrmColor::closeButtonClosesTheWindow()
{
    QTest::mouseClick(child(m_window, QStringLiteral("cmdClose")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window.isNull());
}

QTEST_MAIN(TestFrmColor)
#include "tst_frmcolor.moc"
