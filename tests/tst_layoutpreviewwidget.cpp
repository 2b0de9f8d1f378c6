/*
 * Builds the preview widget once for each place over one shared LayoutPreview model and checks
 * three things: both copies look alike, each label carries the name the element table gives for
 * its place, and a left click reports the right list. Each test makes its own TestEnv and model.
 * The widgets take the model when they are built and pick up later changes when the model's
 * notify() is called. The element table from PreviewElement_Rows() drives every loop and data row,
 * so an element added to the table is covered here without a change to these tests.
 */
#include "layout/guilayoutpreview.h"
#include "layout/layoutpreview.h"
#include "layout/previewelements.h"
#include "testenv.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

// The layout editor and the main window place the same preview widget under
// different control names. These tests hold the two copies to one look and one
// set of click targets, which the window tests check only one window at a time.
class TestLayoutPreviewWidget final : public QObject
{
    Q_OBJECT

  private slots:
    void bothPlacesDrawTheSameLook();
    void namesComeFromTheTable_data();
    void namesComeFromTheTable();
    void leftClickReportsTheElementsList_data();
    void leftClickReportsTheElementsList();
};

namespace {

// Gives each checked field a value unlike its default, so it is easy to find in a label's text or
// style sheet. The checks below compare against these exact strings, so a change here must be made
// there too.
LayoutPreviewLook ChangedLook()
{
    LayoutPreviewLook look;
    look.legendColour = QStringLiteral("#154280");
    look.legendFontPoints = 10;
    look.legendWidth = 1000;
    look.columnsText = QStringLiteral("|||");
    look.autoColour = QStringLiteral("#960000");
    look.timeText = QStringLiteral(" 5 sec");
    look.subTitleColour = QStringLiteral("#0D5C10");
    look.subTitleTop = 900;
    return look;
}

} // namespace

void TestLayoutPreviewWidget::bothPlacesDrawTheSameLook()
{
    TestEnv env;
    LayoutPreview model;
    LayoutPreviewWidget editor(model, PreviewPlace::Editor, nullptr);
    LayoutPreviewWidget main(model, PreviewPlace::MainWindow, nullptr);

    // A change after the widgets were made reaches both through changed().
    model.look = ChangedLook();
    model.notify();

    // These spot checks against the changed look guard against both widgets agreeing on stale
    // defaults, which the loop below would not catch because it only compares the widgets with
    // each other.
    QCOMPARE(main.element(PreviewElement::Interval)->text(), QStringLiteral(" 5 sec"));
    QCOMPARE(main.element(PreviewElement::Columns)->text(), QStringLiteral("|||"));
    QVERIFY(main.element(PreviewElement::Auto)->styleSheet().contains(QStringLiteral("#960000")));
    QVERIFY(main.element(PreviewElement::SubTitle)->styleSheet().contains(QStringLiteral("#0D5C10")));
    QVERIFY(main.element(PreviewElement::Legend)->styleSheet().contains(QStringLiteral("#154280")));
    for (const PreviewElementRow& row : PreviewElement_Rows()) {
        const QLabel* a = editor.element(row.element);
        const QLabel* b = main.element(row.element);
        const QByteArray what = b->objectName().toLatin1();
        QVERIFY2(a && b, what.constData());
        // Geometry, text, font and style sheet together make up the look, and the first element
        // that differs in any of them fails the test.
        QCOMPARE(a->geometry(), b->geometry());
        QCOMPARE(a->text(), b->text());
        QCOMPARE(a->font(), b->font());
        QCOMPARE(a->styleSheet(), b->styleSheet());
    }
}

void TestLayoutPreviewWidget::namesComeFromTheTable_data()
{
    // The place is carried as an int and turned back into PreviewPlace inside the test.
    QTest::addColumn<int>("place");
    QTest::newRow("editor") << int(PreviewPlace::Editor);
    QTest::newRow("main window") << int(PreviewPlace::MainWindow);
}

void TestLayoutPreviewWidget::namesComeFromTheTable()
{
    QFETCH(int, place);
    TestEnv env;
    LayoutPreview model;
    LayoutPreviewWidget widget(model, PreviewPlace(place), nullptr);
    // The expected name is asked of PreviewElement_Name for this place, so the test follows the
    // table rather than holding names of its own.
    for (const PreviewElementRow& row : PreviewElement_Rows()) {
        const QString name = PreviewElement_Name(row.element, PreviewPlace(place));
        const QLabel* label = widget.element(row.element);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->objectName(), name);
        // Windows find their controls by name: each name stands once.
        if (row.element != PreviewElement::Picture)
            QCOMPARE(widget.findChildren<QLabel*>(name).size(), qsizetype(1));
    }
}

void TestLayoutPreviewWidget::leftClickReportsTheElementsList_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("list");
    // One row per element and place, named after the element's control name in that place, so a
    // failure names the control.
    for (const PreviewElementRow& row : PreviewElement_Rows()) {
        for (const PreviewPlace place : {PreviewPlace::Editor, PreviewPlace::MainWindow}) {
            const QString name = PreviewElement_Name(row.element, place);
            QTest::newRow(qPrintable(name)) << int(place) << int(row.element) << LayoutList_Index(row.list);
        }
    }
}

void TestLayoutPreviewWidget::leftClickReportsTheElementsList()
{
    QFETCH(int, place);
    QFETCH(int, element);
    QFETCH(int, list);
    TestEnv env;
    LayoutPreview model;
    LayoutPreviewWidget widget(model, PreviewPlace(place), nullptr);
    // The widget is grown to at least 80 by 110 so the labels are laid out with room to take a
    // click.
    widget.resize(widget.sizeHint().expandedTo(QSize(80, 110)));
    QSignalSpy clicked(&widget, &LayoutPreviewWidget::elementClicked);
    QLabel* label = widget.element(PreviewElement(element));

    // A right click must report nothing; only the left button counts.
    QTest::mouseClick(label, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);

    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The signal's first argument holds the LayoutList, and comparing it through LayoutList_Index
    // matches it against the int data column.
    QCOMPARE(LayoutList_Index(clicked.at(0).at(0).value<LayoutList>()), list);
}

QTEST_MAIN(TestLayoutPreviewWidget)
#include "tst_layoutpreviewwidget.moc"
