// Writes the canvas reference project as a package, for looking at it in the application:
// brelvo-canvas-reference DIR.
#include <QGuiApplication>

#include <cstdio>

#include "CanvasReferenceProject.h"
#include "model/ProjectCodec.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectPackageStorage.h"

// Exits with 2 for a wrong argument count, 1 when encoding or writing fails and 0 on success, so a
// script can tell misuse from failure.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brelvo-canvas-reference DIR\n");
        return 2;
    }
    const CanvasReferenceProject reference = CanvasReferenceProject::make();
    ProjectEnvelope envelope = ProjectEnvelope::emptyProject(reference.project.title);
    // Replaces the empty project whole; the rest of the envelope keeps its defaults.
    envelope.state.project = reference.project;
    const auto json = ProjectCodec().encode(envelope);
    if (!json) {
        std::fprintf(stderr, "could not encode the reference project\n");
        return 1;
    }
    // The image bytes go in beside the JSON, because the encoded envelope is built without them.
    const auto written = ProjectPackageStorage::writePackage(QString::fromLocal8Bit(argv[1]), *json,
                                                             reference.managedFiles);
    if (!written) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
