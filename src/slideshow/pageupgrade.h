#pragma once

#include <QString>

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
