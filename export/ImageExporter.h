#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

#include "model/Expected.h"
#include "model/Project.h"
#include "rendering/RenderingError.h"
#include "rendering/SlideRenderer.h"

struct ImageExportProgress
{
    QString message;
    QString detail;
    qint64 completedImages = 0;
    std::optional<qint64> totalImages;
    std::optional<double> fractionCompleted; // clamped into 0...1 by make()

    static ImageExportProgress make(QString message, QString detail, qint64 completedImages,
                                    std::optional<qint64> totalImages = std::nullopt,
                                    std::optional<double> fractionCompleted = std::nullopt);
    bool operator==(const ImageExportProgress&) const = default;
};

struct ImageExportResult
{
    QString fileURL; // the chosen destination, also when more files were written beside it
    qint64 panelCount = 0;
    bool operator==(const ImageExportResult&) const = default;
};

struct CarouselImageExportResult
{
    QString directoryURL;
    QStringList fileURLs; // in writing order
    qint64 panelCount() const { return fileURLs.size(); }
    bool operator==(const CarouselImageExportResult&) const = default;
};

// Why an image export stopped; render and file errors travel with it unchanged.
struct ImageExportError
{
    enum class Reason { slideNotFound, imageEncodingFailed, renderFailed, writeFailed, cancelled };
    Reason reason = Reason::imageEncodingFailed;
    QString slideId;                           // slideNotFound
    std::optional<RenderingError> renderError; // renderFailed
    qint64 slideNumber = 0;                    // renderFailed: from 1, 0 when not known
    QString path;        // imageEncodingFailed (empty: nothing to export), writeFailed
    QString detail;      // writeFailed: the file system's message
    int systemError = 0; // writeFailed: its errno, 0 when not known

    QString description() const; // shown to the user
    bool operator==(const ImageExportError&) const = default;
};

using ImageExportProgressHandler = std::function<void(const ImageExportProgress&)>;

// Still image files of a project: every panel as numbered files into a folder, or one slide's
// panels to a chosen name. Renders everything first, then encodes (in parallel) and writes in
// order, each file atomically.
class ImageExporter
{
public:
    explicit ImageExporter(SlideRenderer renderer = SlideRenderer());

    static QString normalizedBasename(const QString& text);
    static Expected<QByteArray, ImageExportError>
    encodedData(const QImage& image, ImageExportFormat format, double jpegQuality);

    // A stop request ends it within the images being drawn, with `cancelled`: the files staged
    // so far are removed, so the folder is left as it was.
    Expected<CarouselImageExportResult, ImageExportError>
    exportProject(const Project& project, const QString& directory,
                  const std::optional<QString>& basename = std::nullopt,
                  std::optional<ImageExportFormat> format = std::nullopt,
                  const ImageExportProgressHandler& progressHandler = {},
                  std::stop_token stop = {}) const;

    Expected<ImageExportResult, ImageExportError>
    exportSlide(const QString& slideId, const Project& project, const QString& destination,
                std::optional<ImageExportFormat> format = std::nullopt) const;

private:
    SlideRenderer m_renderer;
};
