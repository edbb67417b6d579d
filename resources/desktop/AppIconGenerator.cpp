// Writes the application icon as "<side>.png" for each side given, into the output folder.
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

#include "BrelvoMac/AppIcon.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <side>...\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    for (int i = 2; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        if (side <= 0 ||
            !AppIcon::image(side).save(out.filePath(QStringLiteral("%1.png").arg(side))))
            return 1;
    }
    return 0;
}
