// pelmark-cli: Pelmark's headless front end.

#include "app/consoleprompter.h"
#include "app/helpers.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char* kUsage = "Usage: pelmark-cli [--help] [--version]\n"
                     "\n"
                     "Pelmark's headless front end: checks, repairs and saves slideshows from a script.\n"
                     "\n"
                     "Options:\n"
                     "  --help       show this text\n"
                     "  --version    show the version\n";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Pelmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelmark"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("pelmark-cli %s\n", qPrintable(Version_Text()));
        return 0;
    }
    std::fprintf(stderr, "pelmark-cli: unknown command '%s'\n\n%s", qPrintable(args.first()), kUsage);
    return 2;
}
