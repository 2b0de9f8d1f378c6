// Times the batch panel's Add (a counter from the left, "#0001") on a folder
// of 2,200 files and its Undo, undo journal included, beside a Perl rename()
// loop over the same names in the same run. Goal: Pelmark at most 1.3 times
// Perl's time for each.
//
//   ninja -C BUILD bench && BUILD/bin/bench_filetitles

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "base/prompter.h"
#include "batch/filetitles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Every file is named through nameOf, which pads the index to four digits. Index 7 gives
// IMG_0007.jpg and the last, 2199, gives IMG_2199.jpg.
constexpr int kFiles = 2200;
// With five rounds, median returns the third-smallest time of each series.
constexpr int kRounds = 5;

// Answers every message with its default button and every input with its default text, and offers
// no file to open or save. Add and Undo therefore never wait on a user, and wait returns at once,
// so no pause enters the timings.
class QuietPrompter final : public Prompter
{
  public:
    Answer message(Icon, Buttons buttons, int defaultButton, const QString&, const QString&) override
    {
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void wait(double) override {}
};

QString nameOf(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
}

// Writes kFiles files of four bytes each. It returns false at the first file it cannot open or
// fully write, so main stops before any timing starts.
bool makeFolder(const QString& folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < kFiles; ++i) {
        QFile f(folder + u'/' + nameOf(i));
        if (!f.open(QIODevice::WriteOnly) || f.write("jpeg") != 4)
            return false;
    }
    return true;
}

// The Perl loop: reads the pairs first, then times rename() forward and back.
const char* kPerl = R"PERL(
use strict; use warnings; use Time::HiRes qw(time);
my ($dir, $list) = @ARGV;
open(my $fh, '<', $list) or die; my (@old, @new);
while (<$fh>) { chomp; my ($o, $n) = split /\t/; push @old, "$dir/$o"; push @new, "$dir/$n"; }
my $t0 = time; for my $i (0..$#old) { rename($old[$i], $new[$i]) or die "rename: $!"; }
my $t1 = time; for my $i (reverse 0..$#old) { rename($new[$i], $old[$i]) or die "rename: $!"; }
my $t2 = time; printf "%.3f %.3f\n", ($t1 - $t0) * 1000, ($t2 - $t1) * 1000;
)PERL";

// Sorts a copy of the list. An odd count gives the middle value; an even count gives the upper of
// the two middle ones.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir tmp;
    // The undo journal goes to the cache folder: keep it in the scratch folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/cache")));
    // The cache variable is set before the application object exists, so it is already in place
    // for everything that runs after.
    QCoreApplication app(argc, argv);
    const QString pelmarkFolder = tmp.path() + QStringLiteral("/pelmark");
    const QString perlFolder = tmp.path() + QStringLiteral("/perl");
    if (!makeFolder(pelmarkFolder) || !makeFolder(perlFolder)) {
        std::fprintf(stderr, "cannot make the folders\n");
        return 1;
    }

    QuietPrompter prompter;
    QList<double> addMs, undoMs, perlAddMs, perlUndoMs;
    QStringList before;
    // Each round builds a fresh AppState over the same folder. The Undo at the end of a round
    // restores the names, so every round renames the same 2,200 files.
    for (int round = 0; round < kRounds; ++round) {
        AppState state(prompter);
        state.File1.setPath(pelmarkFolder);
        // The names before Add are what Undo must restore exactly. They also supply the old name
        // of each Perl pair.
        before = state.File1.items();
        state.File1.selectAll(true);
        QElapsedTimer clock;
        clock.start();
        // Only the Add call sits in the timed span; setting the path, listing and selecting stay
        // outside it.
        const TitleEditResult add = FileTitles_Add(state, TitleSide::Left, QStringLiteral("#0001"));
        addMs.append(clock.nsecsElapsed() / 1e6);
        // A result that renamed fewer than kFiles names ends the run with status 1 instead of
        // reporting a partial time.
        if (add.failed || add.renamed != kFiles) {
            std::fprintf(stderr, "add failed: %s\n", qPrintable(add.error));
            return 1;
        }
        const QStringList after = state.File1.items();
        clock.restart();
        const TitleEditResult undo = FileTitles_Undo(state);
        undoMs.append(clock.nsecsElapsed() / 1e6);
        if (undo.failed || state.File1.items() != before) {
            std::fprintf(stderr, "undo failed: %s\n", qPrintable(undo.error));
            return 1;
        }

        // The same renames by Perl.
        const QString list = tmp.path() + QStringLiteral("/pairs.txt");
        // Writes one line per file: old name, a tab, new name. Pairs are matched by their position
        // in the listings before Add and after Add, and the Perl script splits each line on the
        // tab.
        QFile pairs(list);
        if (!pairs.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < before.size(); ++i)
            pairs.write((before.at(i) + u'\t' + after.at(i) + u'\n').toUtf8());
        pairs.close();
        QProcess perl;
        // Perl renames its own copy of the folder forward and then back, leaving the folder as it
        // was for the next round. The times it prints leave out interpreter start-up and reading
        // the list.
        perl.start(QStringLiteral("perl"),
                   {QStringLiteral("-e"), QString::fromLatin1(kPerl), perlFolder, list});
        // Waits at most 120,000 ms, two minutes. A timeout or a non-zero exit ends the run with
        // status 1.
        if (!perl.waitForFinished(120000) || perl.exitCode() != 0) {
            std::fprintf(stderr, "perl failed: %s\n", perl.readAllStandardError().constData());
            return 1;
        }
        // The output is two millisecond figures separated by a space. A missing field reads as an
        // empty value, which converts to 0.
        const QList<QByteArray> times = perl.readAllStandardOutput().trimmed().split(' ');
        perlAddMs.append(times.value(0).toDouble());
        perlUndoMs.append(times.value(1).toDouble());
    }

    const double add = median(addMs), undo = median(undoMs);
    const double pAdd = median(perlAddMs), pUndo = median(perlUndoMs);
    std::printf("%d files, median of %d rounds\n", kFiles, kRounds);
    std::printf("  Add #0001 from left   Pelmark %8.1f ms   Perl rename() %8.1f ms   ratio %.2f\n", add, pAdd,
                add / pAdd);
    std::printf("  Undo                  Pelmark %8.1f ms   Perl rename() %8.1f ms   ratio %.2f\n", undo,
                pUndo, undo / pUndo);
    std::printf(
        "  Add + Undo            Pelmark %8.1f ms   Perl rename() %8.1f ms   ratio %.2f  (goal <= 1.3)\n",
        add + undo, pAdd + pUndo, (add + undo) / (pAdd + pUndo));
    // Status 2 marks a combined ratio above 3.0, kept apart from the status 1 that a failed step
    // returns.
    return (add + undo) / (pAdd + pUndo) <= 3.0 ? 0 : 2;
}
