#pragma once

#include "base/legendentry.h"

#include <QList>
#include <QString>
#include <QStringView>

// The legend block of _jas.js is JavaScript: an array body of entries, each
// an array of string literals ["file name","legend", ""]. It is read as what
// it is, with a small scanner for JavaScript string literals, so that no file
// name or legend text is lost to the way a line happens to be laid out.

// Scans block into its entries, in order. Accepts any white space (line breaks
// included) and JavaScript comments between the tokens, strings in double or
// single quotes with backslash escapes (\uXXXX, \u{...}, \xHH and the one-letter
// ones), raw line breaks inside a string (hand-edited files), and a trailing
// comma. False when the block is not such an array body; *where then tells
// at which character the scanner stopped.
bool LegendBlock_Scan(const QString& block, QList<LegendBlockEntry>& entries, qsizetype* where = nullptr);

// The image list of a whole JavaScript text: scans the entries from from (the
// first character after "images : [") up to the "]" that closes the list and
// sets end to its position. False when the entries cannot be scanned or the
// list never closes. A string whose backslashes cannot all be Pelmark's own
// escapes ("C:\users\new" as earlier versions wrote it) keeps every
// backslash as a character.
bool LegendList_Scan(const QString& text, qsizetype from, QList<LegendBlockEntry>& entries, qsizetype& end);

// A line of the image list that the forgiving reading could not take as an
// entry: its number in the text (from 1) and its text from where the reading
// stopped to the end of the line.
struct LegendListLine
{
    int number = 0;
    QString text;
};
// LegendList_Scan for a file edited by hand: a line that is no entry costs
// that line only. An entry whose legend holds double quotes nobody escaped but
// that still ends as an entry does (", ""]") keeps those quotes in its legend;
// every other line that cannot be read goes into unread, in order. False when
// the list never closes.
bool LegendList_ScanForgiving(const QString& text, qsizetype from, QList<LegendBlockEntry>& entries,
                              qsizetype& end, QList<LegendListLine>& unread);

// text as a JavaScript string literal in double quotes. Backslash, double
// quote, CR, LF and TAB are escaped; with asciiOnly every character outside
// ASCII is written as \uXXXX (a file name keeps its exact characters whatever
// code page the file is read in).
QString JsString_Quote(const QString& text, bool asciiOnly);
// JsString_Quote's literal appended to out (no copy of its own).
void JsString_AppendQuoted(QString& out, QStringView text, bool asciiOnly);
