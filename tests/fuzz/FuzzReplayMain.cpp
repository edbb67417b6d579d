// Without libFuzzer, a target replays the inputs it is given: files, or every file of folders.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

#include "tests/fuzz/FuzzSupport.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList inputs;
    for (const QString& argument : app.arguments().mid(1)) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            for (const QFileInfo& file : QDir(argument).entryInfoList(QDir::Files, QDir::Name))
                inputs.append(file.filePath());
        } else {
            inputs.append(argument);
        }
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "No inputs to replay\n");
        return 2;
    }
    for (const QString& input : inputs) {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s could not be read\n", qPrintable(input));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        // The target aborts on a broken property; the name says which input it was.
        std::fprintf(stderr, "%s\n", qPrintable(input));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               std::size_t(bytes.size()));
    }
    std::printf("%lld inputs replayed\n", qlonglong(inputs.size()));
    return 0;
}
