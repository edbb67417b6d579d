// Exports into a folder over and over until it is stopped or killed, so the tests can see what an
// export leaves behind when it is killed halfway, and what another export makes of it.
#include <QGuiApplication>

#include "export/ImageExporter.h"
#include "export/VideoExporter.h"
#include "tests/export/ExportTestFixtures.h"

using namespace ExportTestFixtures;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QList<Slide> slides;
    for (int i = 0; i < 8; ++i)
        slides.append(solidSlide(QStringLiteral("s%1").arg(i), i % 2 ? "#224466" : "#DDAA33"));
    const Project project = tinyProject(slides, 540, 675, 30);
    for (;;) {
        if (kind == QLatin1String("png"))
            (void)ImageExporter().exportProject(project, folder, QStringLiteral("carousel"),
                                                ImageExportFormat::png);
        else
            (void)VideoExporter().exportProject(project, folder + QStringLiteral("/carousel.mp4"));
    }
}
