/*
 * Starts a headless Chromium on two pipes and drives one page of it with DevTools commands, for
 * browser tests. start() must run first: it spawns the process and wires the pipes to its fds 3
 * and 4. call() writes one NUL-ended JSON command and reads until the answer with the same id
 * turns up, keeping any bytes past it in a buffer for the next call. openPage() creates a target
 * and attaches to it with a flattened session; page(), and the helpers built on it, tag every
 * command with that session's id. Destruction closes both pipe ends, then terminates and at last
 * kills the browser.
 */
#pragma once

// Headless Chromium for the tests of the visitor's page: started with the
// flags that keep it quiet and alone (no sandbox, GPU, background fetches or
// first-run pages), driven over its DevTools pipe.

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// How long call() waits, in milliseconds, for the answer to one command before it returns an
// "error" object instead; 20000 ms is 20 s.
inline constexpr int kCallTimeoutMs = 20000;

// Headless Chromium driven over --remote-debugging-pipe: commands go to the
// browser's fd 3, answers and events come from its fd 4, each message a JSON
// text ended by a NUL byte.
class Browser final
{
  public:
    Browser() = default;
    // Our pipe ends are closed before the process is asked to stop; terminate then gets 5 s, and
    // kill gets 2 s more.
    ~Browser()
    {
        if (m_toBrowser >= 0)
            ::close(m_toBrowser);
        if (m_fromBrowser >= 0)
            ::close(m_fromBrowser);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
    }
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    bool start(const QString& program, const QString& profile)
    {
        // Index [0] of each pipe is its read end and [1] its write end: the browser reads
        // commands[0] and writes answers[1], and this object keeps the other two. O_CLOEXEC keeps
        // all four from passing into the exec'd program; the copies dup2 makes on 3 and 4 do not
        // carry that flag, so only those reach the browser.
        int commands[2];
        int answers[2];
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0)
            return false;
        const int childIn = commands[0];
        const int childOut = answers[1];
        // Runs in the child between fork and exec, so the browser finds the pipes at the fixed fds
        // that --remote-debugging-pipe uses; the fd numbers are captured by value.
        m_process.setChildProcessModifier([childIn, childOut] {
            ::dup2(childIn, 3);
            ::dup2(childOut, 4);
        });
        // The browser's own chatter (D-Bus, GPU) is no part of the test.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(
            program, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                      QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                      QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                      QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                      QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--remote-debugging-pipe"),
                      QStringLiteral("--hide-scrollbars"), QStringLiteral("about:blank")});
        // Once the child holds its copies, the child's ends are closed here; with no other writer
        // left, reading fd 4 gives end-of-file when the browser exits.
        const bool started = m_process.waitForStarted(10000);
        ::close(childIn);
        ::close(childOut);
        m_toBrowser = commands[1];
        m_fromBrowser = answers[0];
        return started;
    }

    // Sends one command and waits for its answer: the result, or an object
    // with "error" when the browser refused or did not answer in time.
    QJsonObject call(const QString& method, const QJsonObject& params = {},
                     const QString& session = QString())
    {
        // Ids grow by one per call, starting at 1, so m_id always names the command now awaited;
        // answers with any other id are dropped below.
        QJsonObject message{{QStringLiteral("id"), ++m_id},
                            {QStringLiteral("method"), method},
                            {QStringLiteral("params"), params}};
        if (!session.isEmpty())
            message.insert(QStringLiteral("sessionId"), session);
        // Compact JSON escapes a NUL inside strings, so the appended NUL byte can only mark the
        // end of this message.
        QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
        bytes.append('\0');
        // write may take only part of the bytes; the loop sends the rest from offset done until
        // all are out, and gives up on an error or a zero write.
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_toBrowser, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return {{QStringLiteral("error"), QStringLiteral("write failed")}};
            done += n;
        }
        QElapsedTimer clock;
        clock.start();
        // Each pass first drains whole messages already buffered, then polls fd 4 for at most 200
        // ms. The timeout is therefore checked about five times a second even while the browser is
        // silent.
        while (clock.elapsed() < kCallTimeoutMs) {
            qsizetype end;
            // One read can bring several messages, and one message can span several reads. Only
            // bytes up to a NUL are parsed; the rest waits in m_buffer, also for later calls.
            while ((end = m_buffer.indexOf('\0')) >= 0) {
                const QJsonObject answer = QJsonDocument::fromJson(m_buffer.left(end)).object();
                m_buffer.remove(0, end + 1);
                // Events carry no id, so toInt() gives 0, and ids here start at 1; they are
                // skipped. So are late answers to an earlier call that timed out.
                if (answer.value(QStringLiteral("id")).toInt() != m_id)
                    continue; // an event, or an answer to nobody
                if (answer.contains(QStringLiteral("error")))
                    return {{QStringLiteral("error"), answer.value(QStringLiteral("error"))}};
                return answer.value(QStringLiteral("result")).toObject();
            }
            pollfd p{m_fromBrowser, POLLIN, 0};
            if (::poll(&p, 1, 200) == 1) {
                char chunk[65536];
                const ssize_t n = ::read(m_fromBrowser, chunk, sizeof(chunk));
                // A read of 0 means the browser closed its end; the loop stops and the "no answer"
                // error comes back without waiting out the timeout.
                if (n <= 0)
                    break;
                m_buffer.append(chunk, n);
            }
        }
        return {{QStringLiteral("error"), QStringLiteral("no answer to ") + method}};
    }

    // A page of its own to drive; false when the browser does not give one.
    bool openPage()
    {
        // A failed createTarget yields an error object with no targetId, so attachToTarget fails
        // too and m_session stays empty. "flatten" makes the session's messages travel on this
        // same pipe, marked with their sessionId.
        const QJsonObject target = call(QStringLiteral("Target.createTarget"),
                                        {{QStringLiteral("url"), QStringLiteral("about:blank")}});
        const QJsonObject attached =
            call(QStringLiteral("Target.attachToTarget"),
                 {{QStringLiteral("targetId"), target.value(QStringLiteral("targetId"))},
                  {QStringLiteral("flatten"), true}});
        m_session = attached.value(QStringLiteral("sessionId")).toString();
        return !m_session.isEmpty();
    }

    // Before openPage() succeeds, m_session is empty, and the command goes to the browser itself
    // rather than to a page.
    QJsonObject page(const QString& method, const QJsonObject& params = {})
    {
        return call(method, params, m_session);
    }

    // The value of a JavaScript expression in the page (promises awaited).
    QJsonValue eval(const QString& expression)
    {
        // returnByValue asks for the value as JSON rather than as a remote object handle. When the
        // call fails, "result" is missing, and the undefined QJsonValue that comes back reads as
        // false in waitFor.
        const QJsonObject r =
            page(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                      {QStringLiteral("returnByValue"), true},
                                                      {QStringLiteral("awaitPromise"), true}});
        return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
    }

    // Waits, within timeoutMs, until the expression is true.
    bool waitFor(const QString& expression, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        // Each pass takes 25 ms plus the time of one eval, which can itself last up to
        // kCallTimeoutMs, so the whole wait can overrun timeoutMs by that much.
        while (clock.elapsed() < timeoutMs) {
            if (eval(expression).toBool())
                return true;
            QThread::msleep(25);
        }
        return false;
    }

    // Sets the viewport in CSS pixels at scale 1. mobile also switches touch emulation on or off,
    // with one touch point; swipe() needs it on.
    void setSize(int width, int height, bool mobile)
    {
        page(QStringLiteral("Emulation.setDeviceMetricsOverride"), {{QStringLiteral("width"), width},
                                                                    {QStringLiteral("height"), height},
                                                                    {QStringLiteral("deviceScaleFactor"), 1},
                                                                    {QStringLiteral("mobile"), mobile}});
        page(QStringLiteral("Emulation.setTouchEmulationEnabled"),
             {{QStringLiteral("enabled"), mobile}, {QStringLiteral("maxTouchPoints"), 1}});
    }

    void key(const QString& name, int code)
    {
        // One key press is a keyDown and then a keyUp, both with the same values; name is used as
        // both the key and the code.
        for (const char* type : {"keyDown", "keyUp"})
            page(QStringLiteral("Input.dispatchKeyEvent"), {{QStringLiteral("type"), QLatin1String(type)},
                                                            {QStringLiteral("key"), name},
                                                            {QStringLiteral("code"), name},
                                                            {QStringLiteral("windowsVirtualKeyCode"), code}});
    }

    void swipe(int fromX, int toX, int y)
    {
        auto point = [](int x, int py) {
            return QJsonArray{QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), py}}};
        };
        // A one-finger swipe: down at (fromX, y), one move to (toX, y), then an end with an empty
        // list of touch points.
        page(QStringLiteral("Input.dispatchTouchEvent"),
             {{QStringLiteral("type"), QStringLiteral("touchStart")},
              {QStringLiteral("touchPoints"), point(fromX, y)}});
        page(QStringLiteral("Input.dispatchTouchEvent"),
             {{QStringLiteral("type"), QStringLiteral("touchMove")},
              {QStringLiteral("touchPoints"), point(toX, y)}});
        page(QStringLiteral("Input.dispatchTouchEvent"),
             {{QStringLiteral("type"), QStringLiteral("touchEnd")},
              {QStringLiteral("touchPoints"), QJsonArray()}});
    }

    // Saves a screenshot when PELMARK_SCREENSHOT_DIR names a folder (to look at
    // the page by eye); nothing otherwise.
    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("PELMARK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        // The answer carries the image as base64 in "data". A failed capture has no data, so an
        // empty file is written.
        const QJsonObject shot = page(QStringLiteral("Page.captureScreenshot"));
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromBase64(shot.value(QStringLiteral("data")).toString().toLatin1()));
    }

  private:
    QProcess m_process;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    int m_id = 0;
    QByteArray m_buffer;
    QString m_session;
};

// Turns a Latin-1 C string literal into a QString, for the JavaScript passed to eval() and
// waitFor().
inline QString js(const char* expression)
{
    return QString::fromLatin1(expression);
}
