#pragma once

#include <QString>
#include <QStringList>

// Builds a slideshow folder for a test from the program's templates
// (TestEnv::installedData()/css), current or in one of the older or damaged
// shapes that opening has to cope with. Files are written the way a save
// writes them (Windows-1252, CR LF, page lines trimmed), so that a current
// slideshow is left byte for byte as it was by opening it.
struct SlideshowFixture
{
    QStringList images{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    // Stored legends, one per image; missing ones are "Legend of <name>."
    QStringList legends;
    int columns = 1;
    QString title = QStringLiteral("Fixture Slideshow");
    bool withFileInfo = true;   // legend entries carry the FileInfo suffix
    bool protectedPage = false; // line 1 of the page includes login.txt

    // Older or damaged shapes.
    bool grdComment = false;        // "<!--Grd=" instead of "<!--Bgr="
    bool noViewport = false;        // page without the viewport line
    bool noFavicon = false;         // page without the favicon line
    bool isoCharset = false;        // charset=ISO-8859-1 instead of UTF-8
    bool extraPageLine = false;     // a 44-line page
    bool blankLegendBlock = false;  // legend block of blanks, TABs and line breaks only
    bool invalidJavaScript = false; // no "images : [" key in _jas.js
    int cssSheet = 1;               // which style sheet cssExtraBytes lengthens
    int cssExtraBytes = 0;          // bytes appended to that sheet (0, or 6 and more)

    // Creates folder (absolute) with the images, _jas.js, _jas.php and
    // _layout/ (all seven sheets plus ie.css, fonts.css, the gradient);
    // returns folder with a trailing "/".
    QString create(const QString& folder) const;

    // The legend block line of image i as a save writes it.
    QString legendEntry(int i) const;
    // The page as the fixture writes it (without the final CR LF).
    QString pageText() const;

    // Copies the templates into programFolder/css (existing files stay).
    static void installTemplates(const QString& programFolder);
    // A template's text as shipped; empty when missing.
    static QString templateText(const QString& name);
    // The template's lines, trimmed, TABs and runs of blanks removed, joined by
    // CR LF: the form a page takes once Pelmark has read and written it.
    static QString canonicalPage(const QString& templateName);
};
