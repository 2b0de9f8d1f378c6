/*
 * Builds the small layout preview over a shared LayoutPreview model. The widget is the gradient
 * picture itself and owns child labels for the legend, the column bars, Auto, the interval, the
 * subtitle and two transparent strips, each named for its element and place. The constructor fixes
 * their positions in twips, filters every element's events through this widget and ties the
 * model's changed() to refresh. refresh copies the model's look into the labels. eventFilter turns
 * a left click on any element into elementClicked with the list that sets it.
 */
#include "layout/guilayoutpreview.h"

#include "app/guilook.h"
#include "layout/layoutpreview.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

LayoutPreviewWidget::LayoutPreviewWidget(const LayoutPreview& preview, PreviewPlace place, QWidget* parent)
    : QLabel(parent), m_preview(preview), m_place(place)
{
    // One bold Tahoma font is shared by Auto, the interval and the subtitle; the legend's font is
    // set in refresh from the look's point size.
    const QFont tahomaBold = Font_Of(QStringLiteral("Tahoma"), 8.25, true);
    const auto make = [this, place](PreviewElement which, const QString& text) {
        auto* label = new QLabel(text, this);
        // The object name carries both element and place: eventFilter maps it back to a layout
        // list, so it must be the name PreviewElement_ListOf expects.
        label->setObjectName(PreviewElement_Name(which, place));
        return label;
    };

    setObjectName(PreviewElement_Name(PreviewElement::Picture, place));
    setScaledContents(true);
    setFrameShape(QFrame::Box);

    m_lblLegend = make(PreviewElement::Legend, QStringLiteral("Legend"));
    m_lblLegend->setAlignment(Qt::AlignCenter);

    m_lblNumColumns = make(PreviewElement::Columns, QStringLiteral("||||||"));
    m_lblNumColumns->setFont(Font_Of(QStringLiteral("Calibri"), 9, true));
    m_lblNumColumns->move(tw(0), tw(360));

    m_lblAuto = make(PreviewElement::Auto, QStringLiteral("auto"));
    m_lblAuto->setFont(tahomaBold);
    m_lblAuto->move(tw(640), tw(360));

    m_lblTimePerSlide = make(PreviewElement::Interval, QStringLiteral("?"));
    m_lblTimePerSlide->setFont(tahomaBold);
    m_lblTimePerSlide->move(tw(0), tw(600));

    m_lblSubTitle = make(PreviewElement::SubTitle, QStringLiteral("Subtitle..."));
    m_lblSubTitle->setFont(tahomaBold);

    // The strips are transparent: they only take the clicks that mean the
    // largest image height and width.
    m_lblHeightStrip = make(PreviewElement::HeightStrip, QString());
    m_lblHeightStrip->setGeometry(twipsRect(1030, 0, 100, 1490));
    m_lblWidthStrip = make(PreviewElement::WidthStrip, QString());
    m_lblWidthStrip->setGeometry(twipsRect(0, 1480, 1155, 100));

    // The Picture row returns the widget itself, so clicks on the bare picture reach eventFilter
    // too.
    for (const PreviewElementRow& row : PreviewElement_Rows())
        element(row.element)->installEventFilter(this);

    connect(&m_preview, &LayoutPreview::changed, this, &LayoutPreviewWidget::refresh);
    // Draws the model's current look at once, before any changed() arrives.
    refresh();
}

QLabel* LayoutPreviewWidget::element(PreviewElement which) const
{
    switch (which) {
    case PreviewElement::Picture:
        return const_cast<LayoutPreviewWidget*>(this);
    case PreviewElement::Legend:
        return m_lblLegend;
    case PreviewElement::Columns:
        return m_lblNumColumns;
    case PreviewElement::Auto:
        return m_lblAuto;
    case PreviewElement::Interval:
        return m_lblTimePerSlide;
    case PreviewElement::SubTitle:
        return m_lblSubTitle;
    case PreviewElement::HeightStrip:
        return m_lblHeightStrip;
    case PreviewElement::WidthStrip:
        return m_lblWidthStrip;
    }
    // Reached only for a value outside the listed elements.
    return nullptr;
}

void LayoutPreviewWidget::refresh()
{
    const LayoutPreviewLook& look = m_preview.look;
    // m_shownGradient remembers the loaded path so the pixmap is read from disk only when the path
    // changes; an empty path clears the picture.
    if (look.gradientImage != m_shownGradient) {
        m_shownGradient = look.gradientImage;
        setPixmap(look.gradientImage.isEmpty() ? QPixmap() : QPixmap(look.gradientImage));
    }
    Label_SetStyleColour(m_lblLegend, look.legendColour,
                         QStringLiteral(" background-color: white; border: 1px solid #808080;"));
    m_lblLegend->setFont(Font_Of(QStringLiteral("Tahoma"), look.legendFontPoints));
    // The legend's size follows the look, so a legend width row widens the white box.
    m_lblLegend->setGeometry(twipsRect(40, 30, look.legendWidth, look.legendHeight));
    m_lblNumColumns->setText(look.columnsText);
    m_lblNumColumns->adjustSize();
    Label_SetStyleColour(m_lblAuto, look.autoColour);
    m_lblAuto->adjustSize();
    m_lblTimePerSlide->setText(look.timeText);
    m_lblTimePerSlide->adjustSize();
    Label_SetStyleColour(m_lblSubTitle, look.subTitleColour);
    m_lblSubTitle->setGeometry(twipsRect(90, look.subTitleTop, 975, 195));
}

bool LayoutPreviewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a left press on a named element is consumed; a name with no list falls through to
        // the base filter.
        if (const std::optional<LayoutList> list = PreviewElement_ListOf(m_place, watched->objectName())) {
            emit elementClicked(*list);
            return true;
        }
    }
    return QLabel::eventFilter(watched, event);
}
