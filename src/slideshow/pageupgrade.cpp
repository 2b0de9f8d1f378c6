#include "slideshow/pageupgrade.h"

#include "base/prompter.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using Text::kCrLf;

// The lines of the pages earlier Pelmark versions wrote that the current
// template no longer has, line breaks and blanks at either end removed.
// Lines of the current template count as Pelmark's wherever they stand.
const QString kEarlierLines[] = {
    u"<style type=\"text/css\">"_s,
    u"@import url(\"_layout/fonts.css\");"_s,
    u"</style>"_s,
    u"<body style=\"font-family:Verdana\">"_s,
    u"<div id=\"thumbnails\"></div>"_s,
    u"<div id=\"legend\"></div>"_s,
    u"<div id=\"navigation\"><a href=\"#\" id=\"previous\">Previous</a> <span id=\"counter\"></span> <a href=\"#\" id=\"next\">Next</a></div>"_s,
    u"<div id=\"autostop\"><a href=\"#\" id=\"autoStop\">Auto</a></div>"_s,
    u"<p class=\"noscript\">This slideshow needs JavaScript to show its pictures.</p>"_s,
    u"<script type=\"text/javascript\" src=\"_jas.js\"></script>"_s,
    u"window.onload = function () {"_s,
    u"};"_s,
    u"<div id=\"pagetitle\"></div><div id=\"thumbnails\"></div>"_s,
    u"<div id=\"autostop\"><a href=\"#\" id=\"autoStop\" title=\"Play or stop the slideshow\">Auto</a></div>"_s,
    u"<div id=\"navigation\"><a href=\"#\" id=\"previous\" title=\"Previous picture (left arrow key)\">Previous</a> <span id=\"counter\"></span> <a href=\"#\" id=\"next\" title=\"Next picture (right arrow key)\">Next</a> <button type=\"button\" id=\"fullscreen\" title=\"Full screen (F key)\">Full screen</button></div>"_s,
    u"</style><style type=\"text/css\">#thumbnails button{float:left;padding:0;margin:0;border:0;background:none;cursor:pointer;font:inherit}#thumbnails button img{display:block;height:auto}#thumbnails button:focus-visible,#fullscreen:focus-visible{outline:3px solid #1a73e8;outline-offset:-1px;box-shadow:0 0 0 5px #ffffff}#fullscreen{margin-left:8px;padding:0;border:0;background:none;font:inherit;color:inherit;cursor:pointer}@media screen and (max-width: 760px){#thumbnails button{width:calc(25% - 4px);margin:1px}#thumbnails button img{width:100%;box-sizing:border-box;margin:0}}</style>"_s,
};

// Lines a save fills in: Pelmark's whatever they hold.
bool Line_IsFilledBySave(const QString& line)
{
    static const QRegularExpression filled[] = {
        QRegularExpression(uR"(^<meta name="description" content="[^"]*">.*$)"_s),
        QRegularExpression(
            uR"(^(<main><a [^>]*>[^<]*</a>)?<(div|h1) id="pagetitle">[^<]*</\2><div id="thumbnails"></div>$)"_s),
        QRegularExpression(
            uR"(^<div id="image">(<picture><source [^>]*>)?<img id="slide"[^>]*>(</picture>)?</div>$)"_s),
        QRegularExpression(uR"(^<ul id="pictures">.*</ul>$)"_s),
    };
    for (const QRegularExpression& re : filled)
        if (re.match(line).hasMatch())
            return true;
    return false;
}

// The lines whose text belongs to the slideshow: protection (1), title (6),
// style sheet (9), favicon (14), gradients (17, 18), subtitle (22) and
// copyright (25).
bool Line_IsTheSlideshows(int number)
{
    switch (number) {
    case 1:
    case 6:
    case 9:
    case 14:
    case 17:
    case 18:
    case 22:
    case 25:
        return true;
    default:
        return false;
    }
}

// Line by line (CR LF between lines), without copies of the pages: they run
// to megabytes. Lines that differ are looked at as text (bytes as Latin-1:
// the patterns of filled lines are ASCII).
char16_t Unit_Of(QChar c)
{
    return c.unicode();
}

char16_t Unit_Of(char c)
{
    return static_cast<unsigned char>(c);
}

// The list for visitors without JavaScript, told by its ends alone: it is
// the one filled line that runs to megabytes.
template <typename View> bool Line_IsPictureList(View v)
{
    static constexpr char head[] = "<ul id=\"pictures\">";
    static constexpr char tail[] = "</ul>";
    constexpr qsizetype h = sizeof(head) - 1;
    constexpr qsizetype t = sizeof(tail) - 1;
    if (v.size() < h + t)
        return false;
    for (qsizetype k = 0; k < h; ++k)
        if (Unit_Of(v[k]) != char16_t(head[k]))
            return false;
    for (qsizetype k = 0; k < t; ++k)
        if (Unit_Of(v[v.size() - t + k]) != char16_t(tail[k]))
            return false;
    return true;
}

template <typename View> bool PagesOf_DifferOnlyInFilledLines(View a, View b, QString (*text)(View))
{
    const auto crlf = [](View v, qsizetype from) -> qsizetype {
        for (qsizetype i = from; i + 1 < v.size(); ++i)
            if (Unit_Of(v[i]) == u'\r' && Unit_Of(v[i + 1]) == u'\n')
                return i;
        return -1;
    };
    const auto filled = [text](View v) -> bool {
        return Line_IsPictureList(v) || Line_IsFilledBySave(text(v));
    };
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        const qsizetype ei = crlf(a, i);
        const qsizetype ej = crlf(b, j);
        const View x = ei < 0 ? a.sliced(i) : a.sliced(i, ei - i);
        const View y = ej < 0 ? b.sliced(j) : b.sliced(j, ej - j);
        if (x != y && !(filled(x) && filled(y)))
            return false;
        if (ei < 0 || ej < 0)
            return ei < 0 && ej < 0;
        i = ei + 2;
        j = ej + 2;
    }
}

} // namespace

bool Pages_DifferOnlyInFilledLines(QStringView a, QStringView b)
{
    return PagesOf_DifferOnlyInFilledLines<QStringView>(a, b, [](QStringView v) { return v.toString(); });
}

bool Pages_DifferOnlyInFilledLines(QByteArrayView a, QByteArrayView b)
{
    return PagesOf_DifferOnlyInFilledLines<QByteArrayView>(
        a, b, [](QByteArrayView v) { return QString::fromLatin1(v.data(), v.size()); });
}

bool Page_EmptyPictureList(QString& page)
{
    static const QRegularExpression list(u"<ul id=\"pictures\">[^\r\n]*</ul>"_s);
    const QRegularExpressionMatch m = list.match(page);
    if (!m.hasMatch() || m.capturedLength() <= 23)
        return false;
    page = page.first(m.capturedStart()) + u"<ul id=\"pictures\"></ul>" +
           QStringView(page).sliced(m.capturedEnd());
    return true;
}

QString Page_BringToTemplate(const QString& page, const QString& templ)
{
    const QStringList old = page.split(kCrLf);
    const QStringList current = templ.split(kCrLf);
    if (old.size() != kPageTemplateLines || current.size() != kPageTemplateLines)
        return page;
    QSet<QString> pelmarks(std::begin(kEarlierLines), std::end(kEarlierLines));
    for (const QString& line : current)
        pelmarks.insert(line.trimmed());
    QStringList lines;
    lines.reserve(kPageTemplateLines);
    for (int i = 0; i < kPageTemplateLines; ++i) {
        const QString line = old.at(i).trimmed();
        const QString now = current.at(i).trimmed();
        if (i == 0) {
            // A protected page keeps its login include in front of the line.
            static const QRegularExpression login(uR"(^<\?php include\("(\.\./)?login\.txt"\); \?>)"_s);
            const QRegularExpressionMatch m = login.match(line);
            const QString rest = m.hasMatch() ? line.mid(m.capturedLength()) : line;
            lines.append(pelmarks.contains(rest) ? (m.hasMatch() ? m.captured(0) : QString()) + now : line);
        } else if (Line_IsTheSlideshows(i + 1) || !(pelmarks.contains(line) || Line_IsFilledBySave(line))) {
            lines.append(line); // the slideshow's own text, or a line the user wrote
        } else {
            lines.append(now);
        }
    }
    return lines.join(kCrLf);
}

bool PageTemplate_Upgrade(Prompter& prompter, const QString& programFolder, QString& page)
{
    QStringList lines;
    const QString path = Paths_WithSlash(programFolder) + u"css/jasphp_template.txt"_s;
    if (!TextFile_ReadLines(path, lines, false))
        return false;
    const QString templ = Text_Clean(lines.join(kCrLf) + kCrLf, true, true, false, false);
    const QString upgraded = Page_BringToTemplate(page, templ);
    // A page a save filled in differs from the template in those lines
    // alone: it is of this version, and the next save fills them again.
    if (upgraded == page || Pages_DifferOnlyInFilledLines(upgraded, page))
        return false;
    page = upgraded;
    prompter.inform(
        Prompter::Icon::Information, u" PAGE UPDATED !"_s,
        u"The slideshow page _jas.php was made by an earlier version of Pelmark and is brought up "
        "to date: its title, layout, subtitle, copyright and your own lines stay as they were."_s +
            kCrLf + kCrLf + u"The page as it was is kept as _jas.php_old in the slideshow folder."_s);
    return true;
}
