/*
 * Runs one piece of work at a time on its own thread and brings its reports back to the job's
 * thread. Reports are queued under the mutex and delivered either by one queued call or by wait().
 * The work returns a finish function, kept until the End report, which runs it on the delivering
 * thread and then emits ended.
 */
#include "base/job.h"

Job::Job(QObject* parent) : QObject(parent) {}

Job::~Job()
{
    stop();
}

void Job::cancel()
{
    if (m_running)
        m_cancel = true;
}

void Job::stop()
{
    // Cancel only sets a flag that the work must check; join then blocks until the work returns.
    Job::cancel();
    join();
}

void Job::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool Job::run(Work work)
{
    if (m_running)
        return false;
    // A finished thread is joined before a new one is assigned, since assigning over a joinable
    // std::thread terminates the program.
    join();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
        m_finish = {};
    }
    m_cancel = false;
    m_running = true;
    // The thread stores what the work returns and posts End last, so End follows every report the
    // work posted.
    m_thread = std::thread([this, work = std::move(work)] {
        std::function<void()> finish = work();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_finish = std::move(finish);
        }
        post({Report::End, {}, 0, {}});
    });
    return true;
}

void Job::reportStatus(const QString& text)
{
    post({Report::Status, text, 0, {}});
}

void Job::reportProgress(int percent)
{
    post({Report::Progress, {}, percent, {}});
}

void Job::report(std::function<void()> emitter)
{
    post({Report::Own, {}, 0, std::move(emitter)});
}

void Job::post(Report report)
{
    bool first = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Only the post that finds the queue empty schedules a delivery; later posts ride on it
        // until deliver drains the queue.
        first = m_reports.empty();
        m_reports.push_back(std::move(report));
    }
    m_posted.notify_all();
    // One queued call carries whatever piled up meanwhile; Qt drops it once
    // the job is gone, and a wait() may have taken the reports first.
    if (first)
        QMetaObject::invokeMethod(
            this, [this] { deliver(); }, Qt::QueuedConnection);
}

bool Job::deliver()
{
    for (;;) {
        Report report;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_reports.empty())
                return false;
            report = std::move(m_reports.front());
            m_reports.pop_front();
        }
        switch (report.kind) {
        case Report::Status:
            emit status(report.text);
            break;
        case Report::Progress:
            emit progress(report.percent);
            break;
        case Report::Own:
            report.emitter();
            break;
        case Report::End: {
            // End is the thread's last act, so this join returns promptly.
            join();
            std::function<void()> finish;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                finish = std::move(m_finish);
                m_finish = {};
            }
            // Not running before the result is told: its receiver may start
            // the next run.
            m_running = false;
            if (finish)
                finish();
            emit ended();
            return true;
        }
        }
    }
}

void Job::wait()
{
    while (m_running) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Blocks until something is posted, then delivers on the calling thread; wait returns
            // once End has been delivered.
            m_posted.wait(lock, [this] { return !m_reports.empty(); });
        }
        if (deliver())
            return;
    }
}
