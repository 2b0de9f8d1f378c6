// pelmark: the desktop application.

#include "app/helpers.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationName(QStringLiteral("Pelmark"));
    QApplication::setApplicationVersion(Version_Text());
    if (QApplication::arguments().contains(QStringLiteral("--version"))) {
        std::printf("pelmark %s\n", qPrintable(Version_Text()));
        return 0;
    }
    return 0;
}
