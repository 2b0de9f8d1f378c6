/*
 * Implements the stateless text work for legend boxes: formatting-button edits on a selection,
 * converting between a box's line breaks and the CR LF edit form, turning a measured width into
 * pixel and line counts, and numeric character references. Each function builds a new string from
 * its arguments and keeps nothing between calls, so the windows may call them in any order.
 */
#include "legends/legendtext.h"

#include "platform/textfile.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using Text::kCrLf;

// Blanks before the selection are dropped, one trailing blank is kept: "big " with bold gives
// "<b>big</b> ".
QString Wrapped(const QString& selection, const QString& open, const QString& close)
{
    const bool blankAfter = selection.endsWith(u' ');
    return open + Blanks_Trim(selection) + close + (blankAfter ? QStringLiteral(" ") : QString());
}

} // namespace

// Only spaces are removed; tabs and line breaks stay. An all-blank or empty text gives an empty
// string.
QString Blanks_Trim(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

LegendEdit LegendText_Apply(LegendEditAction action, const QString& text, int selStart, int selEnd)
{
    // The ends may come in either order and beyond the text; for "abc" with 5 and 1 the selection
    // is 1 to 3.
    const int from = std::clamp(std::min(selStart, selEnd), 0, int(text.size()));
    const int to = std::clamp(std::max(selStart, selEnd), 0, int(text.size()));
    const QString selection = text.mid(from, to - from);
    QString inserted;
    bool caretToEnd = false;
    switch (action) {
    case LegendEditAction::InsertBreak:
        inserted = QStringLiteral("<BR>");
        // The insert replaces any selection, and the caret goes to the end of the whole text, not
        // just after the insert.
        caretToEnd = true;
        break;
    case LegendEditAction::InsertLink:
        inserted = QStringLiteral("<a class=a1 target=_blank href='http://URL'>TEXT</a>");
        caretToEnd = true;
        break;
    case LegendEditAction::Italics:
        inserted = Wrapped(selection, QStringLiteral("<i>"), QStringLiteral("</i>"));
        break;
    case LegendEditAction::Bold:
        inserted = Wrapped(selection, QStringLiteral("<b>"), QStringLiteral("</b>"));
        break;
    case LegendEditAction::Underline:
        inserted = Wrapped(selection, QStringLiteral("<u>"), QStringLiteral("</u>"));
        break;
    case LegendEditAction::UpperCase:
        // Surrounding blanks are dropped and none is kept after the upper-cased text.
        inserted = Blanks_Trim(selection.toUpper());
        break;
    }
    LegendEdit edit;
    edit.text = text.left(from) + inserted + text.mid(to);
    // For "a big day" with selection 2 to 6 ("big ") and Bold, the text becomes "a <b>big</b> day"
    // and the caret goes to 2 + 11 = 13, just after the kept blank.
    edit.cursor = caretToEnd ? int(edit.text.size()) : from + int(inserted.size());
    return edit;
}

QString LegendBox_ToEditForm(const QString& boxText)
{
    QString text = boxText;
    // CR LF is folded first so it becomes one break; replacing lone CR first would turn each CR LF
    // into two breaks. Every kind of break is made "\n", then each "\n" becomes CR LF.
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(QChar::ParagraphSeparator), u'\n');
    text.replace(QChar(QChar::LineSeparator), u'\n');
    text.replace(QStringLiteral("\n"), kCrLf);
    return text;
}

QString LegendBox_FromEditForm(const QString& editForm)
{
    QString text = editForm;
    // Only CR LF pairs are converted; a lone CR stays.
    text.replace(kCrLf, QStringLiteral("\n"));
    return text;
}

int LegendMeasure_Pixels(double widestLinePixels)
{
    // 97.5 gives 109.5, rounded to 110; 96.5 gives 108.5, rounded to 108.
    return int(std::nearbyint(widestLinePixels + 12.0)); // the default rounding mode: halves to even
}

QString LegendMeasure_Lines(int pixels, const QString& legendWidthValue)
{
    // The last two characters are dropped: "710px" gives 710. With 1650 pixels, 1650 / 710 =
    // 2.324, tenths floor(23.74) = 23, shown "2.3"; 1420 pixels give 20 tenths, "2.0", shown "2".
    const double width = legendWidthValue.left(legendWidthValue.size() - 2).trimmed().toDouble();
    // A width that does not parse comes back as 0 and gets "?".
    if (!(width > 0))
        return QStringLiteral("?");
    // "###0.#": one decimal at most, halves away from zero, no trailing ".0".
    const double tenths = std::floor(double(pixels) / width * 10.0 + 0.5);
    QString text = QString::number(tenths / 10.0, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

QString Legend_NoLegendText()
{
    return QStringLiteral("No legend. Use Thumbnail Java display to edit and save legend.");
}

QString Text_NumericReferences(const QString& text, bool encode)
{
    if (encode) {
        QString out;
        out.reserve(text.size());
        // Working on code points makes a character outside the BMP one reference instead of two
        // surrogate halves; "é" becomes "&#233;".
        for (const char32_t c : text.toUcs4()) {
            if (c < 128)
                out += QChar(char16_t(c));
            else
                out += QStringLiteral("&#") + QString::number(uint(c)) + u';';
        }
        return out;
    }
    // Text without "&#" is returned unchanged without running the expression.
    if (!text.contains(QStringLiteral("&#")))
        return text;
    // Only references of 3 to 7 digits are read; codes below 128, above 0x10FFFF or in the
    // surrogate range stay as written, so "&#060;" is kept and "&#233;" becomes "é".
    static const QRegularExpression reference(QStringLiteral("&#(\\d{3,7});"));
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const uint code = m.captured(1).toUInt();
        if (code < 128 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        // The text between matches, skipped references included, is copied unchanged.
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const char32_t c = code;
        out += QString::fromUcs4(&c, 1);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// Indexes 0, 1 and anything above 6 give no action, as do negative ones.
std::optional<LegendEditAction> LegendButton_Action(int index)
{
    switch (index) {
    case 2:
        return LegendEditAction::InsertLink;
    case 3:
        return LegendEditAction::Italics;
    case 4:
        return LegendEditAction::Bold;
    case 5:
        return LegendEditAction::Underline;
    case 6:
        return LegendEditAction::UpperCase;
    default:
        return std::nullopt;
    }
}
