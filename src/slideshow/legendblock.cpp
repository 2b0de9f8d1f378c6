#include "slideshow/legendblock.h"

#include "base/helpers.h"

namespace {

class Scanner
{
public:
    Scanner(const QString& text, qsizetype from)
        : m_s(text)
        , m_i(from)
    {
    }

    qsizetype pos() const { return m_i; }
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
    // The escape after a backslash. An escape JavaScript would refuse (a \u or
    // \x without its digits) keeps the backslash as text: older versions wrote
    // legends such as "C:\users\x" unescaped, and the user typed a backslash.
    void escape(QString& out)
    {
        const QChar e = m_s.at(m_i++);
        switch (e.unicode()) {
        case u'n': out.append(u'\n'); return;
        case u'r': out.append(u'\r'); return;
        case u't': out.append(u'\t'); return;
        case u'b': out.append(u'\b'); return;
        case u'f': out.append(u'\f'); return;
        case u'v': out.append(u'\v'); return;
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
};

} // namespace

namespace {

// The entries from from on, up to the end of text or, with closing, up to the
// "]" that closes the image list (its position into *end).
bool Entries_Scan(const QString& text, qsizetype from, bool closing, QList<LegendBlockEntry>& entries,
                  qsizetype* end)
{
    entries.clear();
    Scanner s(text, from);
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
        if (!s.take(u'['))
            return fail();
        // Only the first two strings of an entry count (name and legend).
        QString strings[2];
        int count = 0;
        QString extra;
        if (!s.skipSpace())
            return fail();
        while (!s.take(u']')) {
            if (!s.string(count < 2 ? strings[count] : extra))
                return fail();
            ++count;
            if (!s.skipSpace())
                return fail();
            if (s.take(u',')) {
                if (!s.skipSpace())
                    return fail();
            } else if (s.peek() != u']') {
                return fail();
            }
        }
        if (count > 0)
            entries.append({std::move(strings[0]), std::move(strings[1])});
        if (!s.skipSpace())
            return fail();
        if (s.take(u',') && !s.skipSpace())
            return fail();
    }
    // The text ended: a whole block is done, a list without its end is not.
    if (end)
        *end = s.pos();
    return !closing;
}

} // namespace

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
        const char16_t e[6] = {u'\\', u'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15],
                               kHex[u & 15]};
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
        case u'\\': out.append(QLatin1String("\\\\")); break;
        case u'"': out.append(QLatin1String("\\\"")); break;
        case u'\r': out.append(QLatin1String("\\r")); break;
        case u'\n': out.append(QLatin1String("\\n")); break;
        case u'\t': out.append(QLatin1String("\\t")); break;
        default: unicodeEscape(u); break;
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
