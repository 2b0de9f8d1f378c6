#pragma once

#include <QObject>
#include <QString>

// A status line's text (a window's InfoLine). Operations set it; the window
// that shows it listens.
class StatusLine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusLine)

  public:
    StatusLine() = default;
    QString text() const { return m_text; }
    // Counts the texts set, so that whoever set one can tell later whether
    // it still stands without comparing the words.
    quint64 revision() const { return m_revision; }
    void setText(const QString& text)
    {
        m_text = text;
        ++m_revision;
        emit textChanged(text);
    }

  signals:
    void textChanged(const QString& text);

  private:
    QString m_text;
    quint64 m_revision = 0;
};
