#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class Prompter;

inline constexpr int kPageTemplateLines = 43;

// The page brought to the layout of the current page template: every line
// Pelmark wrote (in this version or an earlier one, filled in by a save or
// not) becomes the template's line of the same number; the slideshow's own
// lines (protection, title, style sheet, favicon, gradients, subtitle,
// copyright) and every line the user wrote stay. Pages and templates of other
// than 43 lines come back unchanged.
QString Page_BringToTemplate(const QString& page, const QString& templ);

// The repair's step for pages made by earlier versions: brings page to the
// program folder's page template and tells the user, who finds the page as
// it was in _jas.php_old (made when the slideshow was opened). The template
// is programFolder's css/jasphp_template.txt. True when the page changed.
bool PageTemplate_Upgrade(Prompter& prompter, const QString& programFolder, QString& page);

// True when the two pages have the same lines but for lines a save fills in
// (description, heading, first picture, the list for visitors without
// JavaScript), whatever those hold: such pages differ in nothing a save would
// not write again. As text, or as the bytes of the files (lines ending in CR LF).
bool Pages_DifferOnlyInFilledLines(QStringView a, QStringView b);
bool Pages_DifferOnlyInFilledLines(QByteArrayView a, QByteArrayView b);

// The page's list for visitors without JavaScript emptied, in place: a save
// makes it again from the pictures, and of a large slideshow it runs to
// megabytes that nothing before the save reads.
bool Page_EmptyPictureList(QString& page); // true when it held a list
