#include "slideshow/legendblock.h"

#include "base/helpers.h"

#include <QRegularExpression>

namespace {

class Scanner
{
  public:
    // fileForm: the strings are read as a slideshow file holds them, where a
    // backslash may be the user's own character (see string()).
    Scanner(const QString& text, qsizetype from, bool fileForm = false)
        : m_s(text), m_i(from), m_fileForm(fileForm)
    {
    }

    qsizetype pos() const { return m_i; }
    void setPos(qsizetype at) { m_i = at; }
    bool atEnd() const { return m_i >= m_s.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_s.at(m_i); }

    // White space and comments; false on a comment that never ends.
    bool skipSpace()
    {
        while (!atEnd()) {
            const QChar c = m_s.at(m_i);
            if (c.isSpace() || c == QChar(0xFEFF)) {
                ++m_i;
            } else if (c == u'/' && m_i + 1 < m_s.size() && m_s.at(m_i + 1) == u'/') {
                while (!atEnd() && m_s.at(m_i) != u'\n' && m_s.at(m_i) != u'\r')
                    ++m_i;
            } else if (c == u'/' && m_i + 1 < m_s.size() && m_s.at(m_i + 1) == u'*') {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                if (end < 0)
                    return false;
                m_i = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_i;
        return true;
    }

    // A string literal at the current position into out; false when there is
    // none or it does not end.
    bool string(QString& out)
    {
        const QChar quote = peek();
        if (quote != u'"' && quote != u'\'')
            return false;
        ++m_i;
        out.clear();
        const qsizetype n = m_s.size();
        const QChar* s = m_s.constData();
        if (m_fileForm && literalString(quote, out))
            return true;
        while (m_i < n) {
            // The run up to the next quote or backslash goes in one append:
            // a legend without escapes is then one allocation, not one
            // growth step after another.
            qsizetype j = m_i;
            while (j < n && s[j] != quote && s[j] != u'\\')
                ++j;
            if (j > m_i) {
                out.append(s + m_i, j - m_i);
                m_i = j;
            }
            if (m_i >= n)
                return false;
            const QChar c = s[m_i++];
            if (c == quote)
                return true;
            if (m_i >= n)
                return false;
            escape(out);
        }
        return false;
    }

  private:
    // Earlier versions wrote a legend's backslashes as they were typed
    // ("C:\users\new"), and people editing the file by hand do the same.
    // Pelmark itself escapes a backslash as "\\" and writes no escape but
    // "\\", "\"" and the hexadecimal ones. A string holding a backslash before
    // any other letter or digit, or before a line break, and none of those
    // escapes (which show a writer that knew the rules), can only be such a
    // typed text: all its backslashes are read as characters, so that none of
    // them turns into a control character or silently disappears. True, with
    // the string in out and the position behind it, for such a string.
    bool literalString(QChar quote, QString& out)
    {
        const qsizetype n = m_s.size();
        const QChar* s = m_s.constData();
        qsizetype end = m_i;
        bool typed = false;
        bool escaped = false;
        while (end < n && s[end] != quote) {
            if (s[end] != u'\\') {
                ++end;
                continue;
            }
            if (end + 1 >= n)
                return false;
            const QChar e = s[end + 1];
            if (e == u'\\' || e == u'"')
                escaped = true;
            else if (escapeIsTyped(end + 1))
                typed = true;
            else if (e == u'u' || e == u'x')
                escaped = true;
            end += 2;
        }
        if (!typed || escaped || end >= n)
            return false;
        out.append(s + m_i, end - m_i);
        m_i = end + 1;
        return true;
    }

    // Whether the escape whose letter stands at at is one Pelmark never
    // writes (see literalString).
    bool escapeIsTyped(qsizetype at) const
    {
        const QChar e = m_s.at(at);
        if (e == u'\r' || e == u'\n')
            return true;
        if (!e.isLetterOrNumber())
            return false;
        const auto hexRun = [this](qsizetype from, int count) {
            if (from + count > m_s.size())
                return false;
            for (int k = 0; k < count; ++k)
                if (HexDigit_Value(m_s.at(from + k)) < 0)
                    return false;
            return true;
        };
        if (e == u'x')
            return !hexRun(at + 1, 2);
        if (e != u'u')
            return true;
        if (at + 1 < m_s.size() && m_s.at(at + 1) == u'{') {
            const qsizetype close = m_s.indexOf(u'}', at + 2);
            return close < 0 || close == at + 2 || close - at - 2 > 6 || !hexRun(at + 2, int(close - at - 2));
        }
        return !hexRun(at + 1, 4);
    }

    // The escape after a backslash. An escape JavaScript would refuse (a \u or
    // \x without its digits) keeps the backslash as text: older versions wrote
    // legends such as "C:\users\x" unescaped, and the user typed a backslash.
    void escape(QString& out)
    {
        const QChar e = m_s.at(m_i++);
        switch (e.unicode()) {
        case u'n':
            out.append(u'\n');
            return;
        case u'r':
            out.append(u'\r');
            return;
        case u't':
            out.append(u'\t');
            return;
        case u'b':
            out.append(u'\b');
            return;
        case u'f':
            out.append(u'\f');
            return;
        case u'v':
            out.append(u'\v');
            return;
        case u'0':
            if (m_i >= m_s.size() || !m_s.at(m_i).isDigit()) {
                out.append(QChar(0));
                return;
            }
            break;
        case u'\r': // a line continuation adds nothing
            if (m_i < m_s.size() && m_s.at(m_i) == u'\n')
                ++m_i;
            return;
        case u'\n':
        case 0x2028:
        case 0x2029:
            return;
        case u'x': {
            const int h = m_i + 1 < m_s.size() ? HexDigit_Value(m_s.at(m_i)) : -1;
            const int l = h >= 0 ? HexDigit_Value(m_s.at(m_i + 1)) : -1;
            if (l >= 0) {
                out.append(QChar(h * 16 + l));
                m_i += 2;
                return;
            }
            break;
        }
        case u'u': {
            if (m_i < m_s.size() && m_s.at(m_i) == u'{') {
                const qsizetype close = m_s.indexOf(u'}', m_i + 1);
                bool ok = close > m_i + 1 && close - m_i - 1 <= 6;
                char32_t value = 0;
                for (qsizetype k = m_i + 1; ok && k < close; ++k) {
                    const int v = HexDigit_Value(m_s.at(k));
                    ok = v >= 0;
                    value = value * 16 + char32_t(std::max(v, 0));
                }
                if (ok && value <= 0x10FFFF) {
                    out.append(QString::fromUcs4(&value, 1));
                    m_i = close + 1;
                    return;
                }
                break;
            }
            if (m_i + 4 <= m_s.size()) {
                int value = 0;
                bool ok = true;
                for (int k = 0; k < 4 && ok; ++k) {
                    const int v = HexDigit_Value(m_s.at(m_i + k));
                    ok = v >= 0;
                    value = value * 16 + v;
                }
                if (ok) {
                    out.append(QChar(char16_t(value)));
                    m_i += 4;
                    return;
                }
            }
            break;
        }
        default:
            out.append(e); // \" \' \\ and the escapes that stand for themselves
            return;
        }
        out.append(u'\\');
        out.append(e);
    }

    const QString& m_s;
    qsizetype m_i = 0;
    bool m_fileForm = false;
};

} // namespace

namespace {

// One entry at the scanner's position, "[" to "]" and the comma after it;
// has tells whether it held any string (an empty "[]" adds no entry).
bool Entry_Scan(Scanner& s, LegendBlockEntry& entry, bool& has)
{
    if (!s.take(u'['))
        return false;
    // Only the first two strings of an entry count (name and legend).
    QString strings[2];
    int count = 0;
    QString extra;
    if (!s.skipSpace())
        return false;
    while (!s.take(u']')) {
        if (!s.string(count < 2 ? strings[count] : extra))
            return false;
        ++count;
        if (!s.skipSpace())
            return false;
        if (s.take(u',')) {
            if (!s.skipSpace())
                return false;
        } else if (s.peek() != u']') {
            return false;
        }
    }
    has = count > 0;
    if (has)
        entry = {std::move(strings[0]), std::move(strings[1])};
    if (!s.skipSpace())
        return false;
    if (s.take(u',') && !s.skipSpace())
        return false;
    return true;
}

// The entries from from on, up to the end of text or, with closing, up to the
// "]" that closes the image list (its position into *end).
bool Entries_Scan(const QString& text, qsizetype from, bool closing, QList<LegendBlockEntry>& entries,
                  qsizetype* end)
{
    entries.clear();
    Scanner s(text, from, closing);
    const auto fail = [&s, end] {
        if (end)
            *end = s.pos();
        return false;
    };
    if (!s.skipSpace())
        return fail();
    while (!s.atEnd()) {
        if (closing && s.peek() == u']') {
            if (end)
                *end = s.pos();
            return true;
        }
        LegendBlockEntry entry;
        bool has = false;
        if (!Entry_Scan(s, entry, has))
            return fail();
        if (has)
            entries.append(std::move(entry));
    }
    // The text ended: a whole block is done, a list without its end is not.
    if (end)
        *end = s.pos();
    return !closing;
}

// The end of the line that holds at: the position of its CR or LF, or the end
// of text.
qsizetype Line_End(const QString& text, qsizetype at)
{
    while (at < text.size() && text.at(at) != u'\r' && text.at(at) != u'\n')
        ++at;
    return at;
}

// The number (from 1) of the line that holds at; a line ends at CR LF, a lone
// CR or a lone LF, as the file's reading counts them.
int Line_Number(const QString& text, qsizetype at)
{
    int number = 1;
    for (qsizetype i = 0; i < at && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++number;
    }
    return number;
}

// An entry line whose legend holds double quotes nobody escaped
// (["a.jpg","the "valley" at sunset", ""]): it still ends as Pelmark writes an
// entry, so everything between the name and that end is the legend.
bool QuotedLegendLine_Read(const QString& line, LegendBlockEntry& entry)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\[\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*,\\s*\"(.*)\"\\s*,\\s*\"\"\\s*\\]\\s*,?\\s*$"));
    const QRegularExpressionMatch m = shape.match(line);
    if (!m.hasMatch())
        return false;
    // The legend's bare quotes escaped, then both read as the strings they are.
    QString legend;
    const QString raw = m.captured(2);
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == u'\\' && i + 1 < raw.size()) {
            legend += raw.at(i);
            legend += raw.at(++i);
            continue;
        }
        if (raw.at(i) == u'"')
            legend += u'\\';
        legend += raw.at(i);
    }
    const QString literal = u'"' + m.captured(1) + QStringLiteral("\",\"") + legend + u'"';
    Scanner s(literal, 0, true);
    QString name;
    QString text;
    if (!s.string(name) || !s.take(u',') || !s.string(text) || !s.atEnd())
        return false;
    entry = {name, text};
    return true;
}

} // namespace

bool LegendList_ScanForgiving(const QString& text, qsizetype from, QList<LegendBlockEntry>& entries,
                              qsizetype& end, QList<LegendListLine>& unread)
{
    entries.clear();
    unread.clear();
    Scanner s(text, from, true);
    while (true) {
        // A comment that never ends is no entry either.
        if (!s.skipSpace()) {
            const qsizetype at = s.pos();
            unread.append({Line_Number(text, at), text.mid(at, Line_End(text, at) - at)});
            s.setPos(Line_End(text, at));
            continue;
        }
        if (s.atEnd()) {
            end = s.pos();
            return false;
        }
        if (s.peek() == u']') {
            end = s.pos();
            return true;
        }
        const qsizetype at = s.pos();
        LegendBlockEntry entry;
        bool has = false;
        if (Entry_Scan(s, entry, has)) {
            if (has)
                entries.append(std::move(entry));
            continue;
        }
        // What cannot be read costs the rest of its line, no more.
        const qsizetype lineEnd = Line_End(text, at);
        const QString line = text.mid(at, lineEnd - at);
        if (QuotedLegendLine_Read(line.trimmed(), entry))
            entries.append(std::move(entry));
        else
            unread.append({Line_Number(text, at), line});
        s.setPos(lineEnd);
    }
}

bool LegendBlock_Scan(const QString& block, QList<LegendBlockEntry>& entries, qsizetype* where)
{
    return Entries_Scan(block, 0, false, entries, where);
}

bool LegendList_Scan(const QString& text, qsizetype from, QList<LegendBlockEntry>& entries, qsizetype& end)
{
    return Entries_Scan(text, from, true, entries, &end);
}

void JsString_AppendQuoted(QString& out, QStringView text, bool asciiOnly)
{
    static const char16_t kHex[] = u"0123456789abcdef";
    const auto unicodeEscape = [&out](char16_t u) {
        const char16_t e[6] = {
            u'\\', u'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15]};
        out.append(reinterpret_cast<const QChar*>(e), 6);
    };
    out.append(u'"');
    const qsizetype n = text.size();
    const QChar* s = text.data();
    qsizetype i = 0;
    while (i < n) {
        // Runs that need no escape go in one append.
        qsizetype j = i;
        while (j < n) {
            const char16_t u = s[j].unicode();
            if (u == u'\\' || u == u'"' || u < 0x20 || u == 0x2028 || u == 0x2029 || (asciiOnly && u >= 0x80))
                break;
            ++j;
        }
        if (j > i) {
            out.append(s + i, j - i);
            i = j;
            if (i >= n)
                break;
        }
        const char16_t u = s[i++].unicode();
        switch (u) {
        case u'\\':
            out.append(QLatin1String("\\\\"));
            break;
        case u'"':
            out.append(QLatin1String("\\\""));
            break;
        case u'\r':
            out.append(QLatin1String("\\r"));
            break;
        case u'\n':
            out.append(QLatin1String("\\n"));
            break;
        case u'\t':
            out.append(QLatin1String("\\t"));
            break;
        default:
            unicodeEscape(u);
            break;
        }
    }
    out.append(u'"');
}

QString JsString_Quote(const QString& text, bool asciiOnly)
{
    QString out;
    out.reserve(text.size() + 2);
    JsString_AppendQuoted(out, text, asciiOnly);
    return out;
}
