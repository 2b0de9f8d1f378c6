#pragma once

#include <QString>

#include <optional>

// The text work behind the legend boxes of the legend editor, the single
// image window and the main window: the formatting buttons, the box's own
// line breaks, and turning a measured width into the numbers the windows
// show. Measuring itself needs the toolkit's font metrics and stays in the
// windows.

// What a formatting button leaves in a box: the new text and where the caret goes.
struct LegendEdit
{
    QString text;
    int cursor = 0;
};

enum class LegendEditAction
{
    InsertBreak,
    InsertLink,
    Italics,
    Bold,
    Underline,
    UpperCase
};

// The plain formatting buttons both legend windows share, by their index
// (2 Insert Link, 3 Italics, 4 Bold, 5 Underline, 6 UPPER CASE); none for
// the others, which each window handles itself.
std::optional<LegendEditAction> LegendButton_Action(int index);

// Applies a formatting button to the selection [selStart, selEnd) of text.
// Insert Break and Insert Link put the caret at the end of the text; the tag
// buttons wrap the selection without its surrounding blanks and keep one
// blank after the closing tag when the selection ended with one.
LegendEdit LegendText_Apply(LegendEditAction action, const QString& text, int selStart, int selEnd);

// Leading and trailing blanks (spaces only) removed.
QString Blanks_Trim(const QString& text);

// A box holds "\n" line breaks; the edit form of a legend has CR LF.
QString LegendBox_ToEditForm(const QString& boxText);
QString LegendBox_FromEditForm(const QString& editForm);

// The text length shown beside a legend box: the widest drawn line in pixels
// plus 12, rounded to the nearest whole number (halves to even).
int LegendMeasure_Pixels(double widestLinePixels);
// The number of legend lines that length fills: pixels divided by the legend
// width (LegendWidthValue such as "710px", its last two characters dropped),
// at most one decimal, no thousands separator ("2.3", "4"). "?" when the
// width is not a positive number.
QString LegendMeasure_Lines(int pixels, const QString& legendWidthValue);

// The page tells the browser UTF-8 while slideshow files are Windows-1252:
// encode writes every character outside ASCII as a numeric reference
// ("&#233;"); decode reads such references (above ASCII only) back as the
// characters, so a reference a user wrote for "<" stays as written.
QString Text_NumericReferences(const QString& text, bool encode);

// The legend a Java list entry or image file had no text for.
QString Legend_NoLegendText();
