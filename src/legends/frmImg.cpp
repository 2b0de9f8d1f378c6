/*
 * A single image window with four uses: an enlarged selected image, a small editor preview, a
 * thumbnail cell inside the grid's window, and that thumbnail enlarged with or without the legend
 * editor. The static makers build a window and call placeFor, which sets its size, parent and
 * visible controls. Clicks on the picture pass through pictureClicked to imageClick, which
 * switches a thumbnail between its cell and the enlarged form. The legend buttons edit the text
 * box through action and re-measure it. The free functions at the end collect the open windows,
 * ordered by a serial counter kept in AppState, and close them.
 */
#include "legends/frmImg.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "app/navigation.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/statecolours.h"
#include "images/thumbnailgrid.h"
#include "legends/guilegendlook.h"
#include "legends/guipicture.h"
#include "legends/legendeditor.h"
#include "legends/legendmain.h"
#include "legends/legendtext.h"
#include "platform/textfile.h"
#include "preview/frmWeb.h"
#include "preview/preview.h"
#include "slideshow/legendcodec.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace {

// The sizes of the uses, in twips.
constexpr int kThumbWidth = 2400;
// A window whose width exceeds the thumbnail width is treated as enlarged by imageClick.
constexpr int kThumbHeight = 1800;
constexpr int kEnlargedWidth = 9990;
// The Java form is taller than the file form; it is the only use that shows the legend box and
// buttons below the picture.
constexpr int kEnlargedJavaHeight = 9870;
constexpr int kEnlargedFileHeight = 7720;
// The window's width decides whether a click treats it as a thumbnail, in both pictureClicked and
// imageClick.
constexpr int kNarrow = 3000; // narrower than this: a thumbnail

const QString kInShowLabel = QStringLiteral("#CFE2F9");
const QString kNotInShowLabel = QStringLiteral("#FFCACA");
// The label's background: in the slideshow, not in it, and just included by Shift-click.
const QString kIncludedLabel = QStringLiteral("#F0F0F0");
// Set as the picture's tooltip only while the window is a thumbnail.
const QString kNotInShowTip = QStringLiteral(" Not in slideshow! Enlarge and Shift-Click to include ");

struct ActionButton
{
    const char* caption;
    const char* tip;
};

// A button's index here is its index in m_cmdAction and its case in action(); "&&" shows as a
// single "&" on a button. Indices 0 to 8 get the first colour, 9 to 12 the second.
const ActionButton kActions[13] = {
    {"Default", " Insert default legend "},
    {"Insert Break", " Insert break in legend "},
    {"Insert Link", " Insert link in legend "},
    {"Italics", " Selected text in italics "},
    {"Bold", " Selected text in bold "},
    {"Underline", " Underline selected text "},
    {"UPPER CASE", " Convert selected text to upper case "},
    {"Reformat", " Reformat current legend "},
    {"Undo", " Undo changes to selected legend "},
    {"View as HTML", " Display current legend as html "},
    {"Accept && Close", " Accept changes and save legend "},
    {"Run Slideshow", " Test run slideshow with saved information "},
    {"Remove  Image", ""},
};

// Where each button stands below the legend box: row (0 upper, 1 lower),
// left and width in pixels.
struct ButtonPlace
{
    int row;
    int left;
    int width;
};

// Matched to kActions by index.
const ButtonPlace kPlaces[13] = {
    {1, 312, 74},  // Default
    {0, 152, 78},  // Insert Break
    {0, 234, 74},  // Insert Link
    {1, 4, 70},    // Italics
    {1, 78, 70},   // Bold
    {1, 234, 74},  // Underline
    {1, 152, 78},  // UPPER CASE
    {0, 4, 70},    // Reformat
    {0, 78, 70},   // Undo
    {0, 500, 80},  // View as HTML
    {1, 560, 102}, // Accept & Close
    {0, 584, 78},  // Run Slideshow
    {0, 414, 82},  // Remove Image
};

// The box runs from 490 to 574, so the upper button row at 580 starts just below it.
constexpr int kBoxTop = 490;
using Text::kCrLf;
constexpr int kRowTop[2] = {580, 606};

// Without a primary screen the frame stays at the origin.
QRect Centred(const QSize& size)
{
    QRect frame(QPoint(), size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    return frame;
}

} // namespace

frmImg::frmImg(AppState& app, SingleImageUse use, const QString& fileName)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app), m_use(use),
      m_fileName(fileName), m_serial(++app.SingleImageWindowsMade)
{
    setObjectName(QStringLiteral("frmImg"));
    setAttribute(Qt::WA_DeleteOnClose);
    // ImgGrid_Clear is logic: it asks, and the single image windows close
    // here. One closer per run, made with the first window.
    const QString closerName = QStringLiteral("frmImgCloser");
    // The closer is looked up by name among the grid's direct children, so only the first window
    // connects clearRequested. Being a child of the grid, it lives as long as the grid.
    if (!app.Thumbnails.findChild<QObject*>(closerName, Qt::FindDirectChildrenOnly)) {
        auto* closer = new QObject(&app.Thumbnails);
        closer->setObjectName(closerName);
        connect(&app.Thumbnails, &ThumbnailGrid::clearRequested, closer,
                [] { SingleImageWindows_CloseAll(); });
    }
    setWindowTitle(fileName);
    Widget_SetBackground(this, QStringLiteral("#E0E0E0"));
    setFont(Font_Of(QStringLiteral("Tahoma"), 8.25));
    buildControls();
    // Runs after buildControls, which creates the label.
    m_lblFontSize->setText(QStringLiteral("Font = ") + m_app.LegendFontSizeValue);
    Window_FollowDesktop(this);
}

frmImg::~frmImg() = default;

void frmImg::buildControls()
{
    // Picture clicks reach pictureClicked with their button and modifiers.
    m_Image1 = new PictureBox(this);
    connect(m_Image1, &PictureBox::clicked, this, &frmImg::pictureClicked);

    // Shown after Remove Image, over the middle of the picture.
    m_lblRemovedInfo = new QLabel(
        QStringLiteral(
            "This image has been removed from the Slideshow. Click the thumbnail image to close the "
            "form. The image is not deleted and can be included in the Slideshow again from the main "
            "menu."),
        this);
    m_lblRemovedInfo->setObjectName(QStringLiteral("lblRemovedInfo"));
    m_lblRemovedInfo->setFont(Font_Of(QStringLiteral("Verdana"), 9, true));
    m_lblRemovedInfo->setWordWrap(true);
    m_lblRemovedInfo->setAlignment(Qt::AlignCenter);
    m_lblRemovedInfo->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgba(255, 255, 255, 210); color: #960000; padding: 8px; }"));
    // The overlay labels let mouse events through, so clicks on them still reach the picture.
    m_lblRemovedInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lblRemovedInfo->hide();

    m_lblImageFileName = new QLabel(this);
    m_lblImageFileName->setObjectName(QStringLiteral("lblImageFileName"));
    m_lblImageFileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblImageFileName->setToolTip(QStringLiteral(" Left-Click the image to include it in the slideshow "));
    m_lblImageFileName->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label_SetTextColour(m_lblImageFileName, QStringLiteral("#404040"));
    Widget_SetBackground(m_lblImageFileName, kInShowLabel);

    m_txtJaSLegend = new QTextEdit(this);
    m_txtJaSLegend->setObjectName(QStringLiteral("txtJaSLegend"));
    m_txtJaSLegend->setAcceptRichText(false);
    m_txtJaSLegend->setFont(Font_Of(QStringLiteral("Verdana"), 8.25));
    m_txtJaSLegend->setGeometry(4, kBoxTop, 658, 84);
    // The viewport gets mouse presses and the box its key releases; eventFilter tells them apart
    // by the watched object.
    m_txtJaSLegend->viewport()->installEventFilter(this);
    m_txtJaSLegend->installEventFilter(this);
    LegendBox_InstallQuoteRule(m_txtJaSLegend);
    // Text set while the box lacks focus does not mark the slideshow changed; only editing with
    // focus does.
    connect(m_txtJaSLegend, &QTextEdit::textChanged, this, [this] {
        if (m_txtJaSLegend->hasFocus())
            m_app.SlideshowChanged = true;
    });

    const QFont bold = Font_Of(QStringLiteral("Tahoma"), 8.25, true);
    m_lblFontSize = new QLabel(this);
    m_lblFontSize->setObjectName(QStringLiteral("lblFontSize"));
    m_lblFontSize->setFont(bold);
    m_lblFontSize->setGeometry(314, kRowTop[0], 96, 22);
    m_lblCharsInfo = new QLabel(QStringLiteral("Legend length = "), this);
    m_lblCharsInfo->setObjectName(QStringLiteral("lblCharsInfo"));
    m_lblCharsInfo->setFont(bold);
    m_lblCharsInfo->setToolTip(QStringLiteral(" Text length in pixels. App. 660 px per legend line "));
    m_lblCharsInfo->setGeometry(392, kRowTop[1], 110, 22);
    m_lblNumChars = new QLabel(this);
    m_lblNumChars->setObjectName(QStringLiteral("lblNumChars"));
    m_lblNumChars->setFont(Font_Of(QStringLiteral("Verdana"), 8.25, true));
    m_lblNumChars->setToolTip(
        QStringLiteral(" Text length in pixels. App. 660 px per legend line. Max 3 lines"));
    m_lblNumChars->setGeometry(500, kRowTop[1], 56, 22);

    // The controls have fixed pixel positions laid out for the enlarged Java form; the other uses
    // hide them through showLegendControls.
    for (int i = 0; i < 13; ++i) {
        const ButtonPlace& p = kPlaces[i];
        m_cmdAction[i] =
            LegendButton_Make(this, Control_IndexedName("cmdAction", i),
                              QString::fromUtf8(kActions[i].caption), QString::fromUtf8(kActions[i].tip),
                              i <= 8 ? QStringLiteral("#CED8FD") : QStringLiteral("#D8FAFA"),
                              QRect(p.left, kRowTop[p.row], p.width, 22));
        m_cmdAction[i]->setFont(Font_Of(QStringLiteral("Tahoma"), 8.25));
        // i is captured by value, so each button calls action with its own index.
        connect(m_cmdAction[i], &QPushButton::clicked, this, [this, i] { action(i); });
    }
    // Italics, Bold and Underline (3, 4 and 5) show their effect in their own captions.
    QFont italic = m_cmdAction[3]->font();
    italic.setItalic(true);
    m_cmdAction[3]->setFont(italic);
    QFont boldButton = m_cmdAction[4]->font();
    boldButton.setBold(true);
    m_cmdAction[4]->setFont(boldButton);
    QFont underline = m_cmdAction[5]->font();
    underline.setUnderline(true);
    m_cmdAction[5]->setFont(underline);
}

frmImg* frmImg::SelectedView(AppState& app, const SelectedImageRequest& request)
{
    auto* w = new frmImg(app, SingleImageUse::SelectedView, request.fileName);
    // Set before placeFor, and imageClick reads it to decide what a click does.
    w->m_tag = request.tag;
    w->placeFor(SingleImageUse::SelectedView);
    w->setNotInSlideshow(!request.inSlideshow);
    // The caller may know better (the image properties grid has a colour of
    // its own for a file in the slideshow).
    if (!request.labelColour.isEmpty())
        Widget_SetBackground(w->m_lblImageFileName, request.labelColour);
    w->m_Image1->setToolTip(request.tooltip);
    w->loadPicture();
    w->show();
    w->raise();
    return w;
}

// Not passed through placeFor, so m_use stays EditorPreview and the name label stays hidden.
frmImg* frmImg::EditorPreview(AppState& app, const QString& fileName, const QRect& editorFrame)
{
    auto* w = new frmImg(app, SingleImageUse::EditorPreview, fileName);
    w->setWindowTitle(fileName + u' ');
    w->m_lblImageFileName->hide();
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1600, 1000);
    const QSize size(tw(5400), tw(4050));
    // Placed left of the editor by the editor's width, from the screen's right edge, and kept on
    // screen at left and top.
    const int left = screen.right() - editorFrame.width() - tw(300);
    const int top = std::max(screen.top(), editorFrame.top() - tw(4100));
    w->showLegendControls(false);
    w->setFixedSize(size);
    w->move(std::max(screen.left(), left), top);
    w->m_Image1->setGeometry(QRect(QPoint(0, 0), size));
    w->loadPicture();
    w->show();
    w->raise();
    return w;
}

// Not shown here; the caller shows it. The cell place and the grid's window are kept, so placeFor
// can bring an enlarged thumbnail back into its cell later.
frmImg* frmImg::Thumbnail(AppState& app, int position, const QString& fileName, const QPoint& place,
                          QWidget* plane)
{
    auto* w = new frmImg(app, SingleImageUse::Thumbnail, fileName);
    // The position becomes the tag; imageClick acts only on a positive number.
    w->m_tag = QString::number(position);
    w->m_gridPlace = QRect(place, QSize(tw(kThumbWidth), tw(kThumbHeight)));
    w->m_plane = plane;
    w->placeFor(SingleImageUse::Thumbnail);
    return w;
}

void frmImg::setImage(const QImage& image)
{
    m_Image1->setImage(image);
}

bool frmImg::loadPicture()
{
    // The path is the file list's folder and the file name.
    const QString path = m_app.File1.path() + u'/' + m_fileName;
    // A file that cannot be found simply shows no picture.
    return m_Image1->load(path);
}

void frmImg::setNotInSlideshow(bool notIn)
{
    m_notInSlideshow = notIn;
    Widget_SetBackground(m_lblImageFileName, notIn ? kNotInShowLabel : kInShowLabel);
    // Only a thumbnail gets the tooltip; the other uses keep theirs.
    if (m_use == SingleImageUse::Thumbnail)
        m_Image1->setToolTip(notIn ? kNotInShowTip : QString());
}

void frmImg::placeFor(SingleImageUse use)
{
    // Set first, since layoutLabel reads it at the end.
    m_use = use;
    m_lblImageFileName->setText(u' ' + m_fileName + u' ');
    switch (use) {
    case SingleImageUse::SelectedView:
        setFixedSize(tw(kEnlargedWidth), tw(7425));
        move(tw(60), tw(60));
        m_Image1->setGeometry(rect());
        showLegendControls(false);
        break;
    case SingleImageUse::Thumbnail:
        // In the grid's window when there is one: back into its cell.
        if (m_plane && parentWidget() != m_plane) {
            const bool shown = isVisible();
            // A widget changing its parent turns invisible, so one that was shown is shown again.
            setParent(m_plane, Qt::Widget);
            if (shown)
                show();
        }
        setFixedSize(m_gridPlace.size());
        move(m_gridPlace.topLeft());
        m_Image1->setGeometry(rect());
        showLegendControls(false);
        break;
    case SingleImageUse::EnlargedJava:
    case SingleImageUse::EnlargedFile: {
        const int height = use == SingleImageUse::EnlargedJava ? kEnlargedJavaHeight : kEnlargedFileHeight;
        // An enlarged thumbnail leaves the grid's window for a window of its own.
        const bool fromGrid = parentWidget() != nullptr;
        if (fromGrid)
            setParent(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setFixedSize(tw(kEnlargedWidth), tw(height));
        move(Centred(size()).topLeft());
        m_Image1->setGeometry(tw(60), tw(60), tw(9780), tw(7200));
        // The thumbnail's picture is small: the enlarged view reads the file
        // again at its own size, so it is sharp.
        loadPicture();
        showLegendControls(use == SingleImageUse::EnlargedJava);
        if (fromGrid)
            show();
        break;
    }
    case SingleImageUse::EditorPreview:
        // The preview keeps its own size and place; only the label layout follows.
        break;
    }
    layoutLabel();
}

void frmImg::showLegendControls(bool visible)
{
    m_txtJaSLegend->setVisible(visible);
    m_lblFontSize->setVisible(visible);
    m_lblCharsInfo->setVisible(visible);
    m_lblNumChars->setVisible(visible);
    for (QPushButton* b : m_cmdAction)
        b->setVisible(visible);
}

void frmImg::layoutLabel()
{
    // The label stands in the picture's upper right corner; a thumbnail keeps
    // it small, so the picture stays visible.
    const bool small = m_use == SingleImageUse::Thumbnail;
    m_lblImageFileName->setFont(Font_Of(QStringLiteral("Tahoma"), small ? 7.5 : 14.25));
    m_lblImageFileName->adjustSize();
    const QRect picture = m_Image1->geometry();
    // The label is kept 2 px narrower than the picture at most, and right-aligned to its edge.
    const int width = std::min(m_lblImageFileName->width(), picture.width() - 2);
    m_lblImageFileName->setGeometry(picture.right() - width, picture.top() + 1, width,
                                    m_lblImageFileName->height());
    m_lblImageFileName->raise();
    // The overlay fills the middle third in height and two thirds in width: a 600 by 450 picture
    // gives a 400 by 150 box inset 100 and 150.
    const QRect info = picture.adjusted(picture.width() / 6, picture.height() / 3, -picture.width() / 6,
                                        -picture.height() / 3);
    m_lblRemovedInfo->setGeometry(info);
    m_lblRemovedInfo->raise();
}

QString frmImg::editText() const
{
    // The box shows a display form; editText and setEditText convert both ways, so callers always
    // deal in the edit form.
    return LegendBox_ToEditForm(m_txtJaSLegend->toPlainText());
}

void frmImg::setEditText(const QString& editText)
{
    m_txtJaSLegend->setPlainText(LegendBox_FromEditForm(editText));
    // The cursor goes to the end, so typing continues after the text.
    m_txtJaSLegend->moveCursor(QTextCursor::End);
}

void frmImg::measure(int redAbove)
{
    // The widest line decides the pixel count, and the colour changes above redAbove.
    const int pixels = LegendMeasure_Pixels(LegendText_WidestLine(editText()));
    m_lblNumChars->setText(QString::number(pixels));
    Label_SetTextColour(m_lblNumChars, LegendLength_Colour(pixels, redAbove, QStringLiteral("#000000")));
}

void frmImg::pictureClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool thumbnail = width() < tw(kNarrow);
    // MouseUp: the selection of a thumbnail, or including the image.
    if (thumbnail && m_app.ThumbnailsShown) {
        // The name is selected in both lists; Shift adds to the selection.
        FileList_SelectByName(m_app.List1, m_fileName, shift);
        FileList_SelectByName(m_app.File1, m_fileName, shift);
    } else if (shift && m_notInSlideshow && !thumbnail) {
        // Including happens only for an enlarged window of a file the image list knows; the label
        // then gets the included colour.
        if (ImageFileList_IndexOf(m_app, m_fileName) >= 0) {
            SingleImage_Include(m_app, m_fileName);
            m_notInSlideshow = false;
            Widget_SetBackground(m_lblImageFileName, kIncludedLabel);
            m_Image1->setToolTip(QString());
        }
    } else if (shift) {
        SingleImage_Refresh(m_app);
    }
    // Shift handling happens for any button; only the left button goes on to imageClick.
    if (button == Qt::LeftButton)
        imageClick();
}

void frmImg::imageClick()
{
    // An open legend page belongs to the old state and is closed first.
    if (m_web)
        m_web->close();
    m_lblFontSize->setText(QStringLiteral("Font = ") + m_app.LegendFontSizeValue);
    const bool thumbnail = width() < tw(kNarrow);
    m_Image1->setToolTip(
        thumbnail && m_app.List1.count() > 0 && m_app.ThumbnailsShown
            ? QStringLiteral(" Click thumbnail to edit legend; Shift-click to multi-select image "
                             "files for changing their position in Java File List ")
            : (m_use == SingleImageUse::Thumbnail && m_notInSlideshow ? kNotInShowTip : QString()));

    // Without the thumbnail grid the window is a selected view: a click closes it and tells the
    // main window.
    if (!m_app.ThumbnailsShown) {
        SelectedImage_Closed(m_app, m_fileName);
        close();
        return;
    }
    bool isNumber = false;
    const int n = m_tag.toInt(&isNumber);
    // A tag that is not a positive number, such as an empty one, closes the window.
    if (!isNumber || n <= 0) {
        close();
        return;
    }
    // A click on an enlarged window puts it back into its cell; processEvents lets it repaint
    // before returning.
    if (width() > tw(kThumbWidth)) {
        placeFor(SingleImageUse::Thumbnail);
        QApplication::processEvents();
        return;
    }
    if (m_app.ThumbnailsOfJavaList) {
        bool found = false;
        const QString legend = SingleImage_Legend(m_app, m_fileName, &found);
        // A Java list thumbnail whose legend is not found closes instead of enlarging.
        if (!found) {
            close();
            return;
        }
        placeFor(SingleImageUse::EnlargedJava);
        setEditText(legend);
        measure();
    } else {
        placeFor(SingleImageUse::EnlargedFile);
        // A file list thumbnail has no legend editor here, so the main window's legend box goes
        // idle.
        m_app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
        m_app.frmMain.legendBox = LegendBoxState::Idle;
        MainWindow_Changed(m_app);
    }
    raise();
}

void frmImg::action(int index)
{
    // Every button marks the slideshow changed, including View as HTML and Run Slideshow.
    m_app.SlideshowChanged = true;
    const auto apply = [this](LegendEditAction kind) { LegendBox_Apply(m_txtJaSLegend, kind); };
    switch (index) {
    case 0:
        setEditText(LegendBox_ToEditForm(m_app.frmMain.legendText));
        break;
    case 1:
        // A break is inserted only while the legend has at most 4 lines.
        if (Legend_CountLines(m_app.prompter, editText()) <= 4)
            apply(LegendEditAction::InsertBreak);
        break;
    case 7:
        m_txtJaSLegend->setFont(Font_Of(QStringLiteral("Tahoma"), 8));
        setEditText(LegendEditor::reformatted(editText()));
        break;
    case 8: {
        const int r = ImageFileList_IndexOf(m_app, m_fileName);
        // Puts back the legend stored for the file, when the file is in the image list.
        if (r >= 0 && r < m_app.ImageFileRecords.size())
            setEditText(m_app.ImageFileRecords.at(r).Legend);
        break;
    }
    case 9:
        viewAsHtml();
        break;
    case 10: {
        QString text = editText();
        // Accept may rewrite the text; on false the window stays enlarged and is not re-measured.
        if (!SingleImage_Accept(m_app, m_fileName, text, m_legendEdited))
            return;
        setEditText(text);
        // The window is wider than a thumbnail, so imageClick puts it back into its cell.
        imageClick();
        return;
    }
    case 11:
        Slideshow_Preview(m_app, false, QStringLiteral("background_gradient.jpg"));
        break;
    case 12:
        setWindowTitle(QStringLiteral("    ***** REMOVED *****"));
        SingleImage_Remove(m_app, m_fileName);
        // After removal every button is disabled, so none can act on the removed image.
        for (QPushButton* b : m_cmdAction)
            b->setEnabled(false);
        m_lblRemovedInfo->show();
        m_lblRemovedInfo->raise();
        break;
    default:
        // The formatting buttons (2 to 6) work alike in both legend windows.
        if (const std::optional<LegendEditAction> shared = LegendButton_Action(index))
            apply(*shared);
        break;
    }
    // View and Run leave the text unchanged, so they skip the measuring.
    if (index != 9 && index != 11)
        measure();
}

void frmImg::viewAsHtml()
{
    // A second click on View as HTML closes a visible page instead of writing a new one.
    if (m_web && m_web->isVisible()) {
        m_web->close();
        QApplication::processEvents();
        return;
    }
    QString error;
    const QString page = LegendPage_Write(m_app, m_fileName, editText(), &error);
    // An empty page means the write failed; error holds why.
    if (page.isEmpty()) {
        m_app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR !"),
                              QStringLiteral("Unable to write the legend page     ") + kCrLf + kCrLf + error);
        return;
    }
    if (!m_web) {
        m_web = new frmWeb(m_app, this);
        m_web->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Hidden before resizing, so the page is centred by the new size.
    m_web->hide();
    m_web->resize(tw(6315), tw(2940));
    m_web->showPage(QStringLiteral(" Legend for:  ") + m_fileName, page, Centred(m_web->size()));
}

bool frmImg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtJaSLegend->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A click into the text marks the legend as edited, which Accept receives.
        m_legendEdited = true;
        m_app.SlideshowChanged = true;
    } else if (watched == m_txtJaSLegend && event->type() == QEvent::KeyRelease) {
        // While typing the colour warns only above 3000 pixels.
        measure(3000);
    }
    // No event is consumed; the box still handles every one.
    return QWidget::eventFilter(watched, event);
}

void frmImg::keyPressEvent(QKeyEvent* event)
{
    // Escape closes a viewer; an enlarged thumbnail goes back into its cell.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        if (m_plane && m_use != SingleImageUse::Thumbnail)
            placeFor(SingleImageUse::Thumbnail);
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmImg::closeEvent(QCloseEvent* event)
{
    if (m_web)
        m_web->close();
    // Marks the window closed, so SingleImage_Windows skips it while its deletion is pending.
    m_closed = true;
    QWidget::closeEvent(event);
}

QList<frmImg*> SingleImage_Windows()
{
    QList<frmImg*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Enlarged thumbnails are top-level and found here; thumbnails in the grid are children
        // and are found below, so none is counted twice.
        if (auto* img = qobject_cast<frmImg*>(w); img && !img->isClosed())
            windows.append(img);
        // The thumbnails inside the grid's window count as single image windows too.
        if (w->objectName() == QLatin1String("frmThumbnails"))
            for (frmImg* img : w->findChildren<frmImg*>())
                if (!img->isClosed() && !img->isWindow())
                    windows.append(img);
    }
    // Ordered by creation, oldest first.
    std::sort(windows.begin(), windows.end(),
              [](const frmImg* a, const frmImg* b) { return a->serial() < b->serial(); });
    return windows;
}

frmImg* SingleImage_Current()
{
    const QList<frmImg*> windows = SingleImage_Windows();
    return windows.isEmpty() ? nullptr : windows.last();
}

void SingleImageWindows_CloseAll()
{
    // Newest first, as the windows were opened.
    QList<frmImg*> windows = SingleImage_Windows();
    // The list is copied before closing, so windows that close during the loop do not disturb it.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->close();
}
