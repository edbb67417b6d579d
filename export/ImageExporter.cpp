#include "export/ImageExporter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ImageExporter", text);
}

QString extension(ImageExportFormat format)
{
    return format == ImageExportFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

Expected<void, ImageExportError> writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ImageExportError error;
        error.reason = ImageExportError::Reason::writeFailed;
        error.path = path;
        error.detail = file.errorString();
        return Unexpected(error);
    }
    return {};
}

ImageExportError encodingFailed()
{
    return {ImageExportError::Reason::imageEncodingFailed, {}, std::nullopt, {}, {}};
}

// Encodes images on worker threads as they are handed in, while rendering goes on, and lets
// the caller take the results in order, so files are still written one after another and a
// failure stops at its own file. Each image is let go once it is encoded.
class OrderedEncoder
{
public:
    OrderedEncoder(ImageExportFormat format, double quality)
        : m_format(format)
        , m_quality(quality)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    ~OrderedEncoder()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_pending.clear();
        }
        m_work.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    // The images are numbered in the order they come.
    void submit(QImage image)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending.emplace_back(m_submitted++, std::move(image));
        }
        m_work.notify_one();
    }

    qsizetype submitted() const
    {
        std::lock_guard lock(m_mutex);
        return m_submitted;
    }

    Expected<QByteArray, ImageExportError> take(qsizetype index)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_results.contains(index); });
        const auto found = m_results.find(index);
        auto result = std::move(found->second);
        m_results.erase(found);
        return result;
    }

private:
    void work()
    {
        for (;;) {
            std::pair<qsizetype, QImage> job;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [&] { return m_stop || !m_pending.empty(); });
                if (m_stop)
                    return;
                job = std::move(m_pending.front());
                m_pending.pop_front();
            }
            auto encoded = ImageExporter::encodedData(job.second, m_format, m_quality);
            job.second = QImage();
            {
                std::lock_guard lock(m_mutex);
                m_results.emplace(job.first, std::move(encoded));
            }
            m_ready.notify_all();
        }
    }

    ImageExportFormat m_format;
    double m_quality;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_ready;
    std::deque<std::pair<qsizetype, QImage>> m_pending;
    std::map<qsizetype, Expected<QByteArray, ImageExportError>> m_results;
    qsizetype m_submitted = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

} // namespace

ImageExportProgress ImageExportProgress::make(QString message, QString detail,
                                              qint64 completedImages,
                                              std::optional<qint64> totalImages,
                                              std::optional<double> fractionCompleted)
{
    if (fractionCompleted)
        fractionCompleted =
            std::clamp(std::isnan(*fractionCompleted) ? 0.0 : *fractionCompleted, 0.0, 1.0);
    return {std::move(message), std::move(detail), completedImages, totalImages, fractionCompleted};
}

QString ImageExportError::description() const
{
    switch (reason) {
    case Reason::slideNotFound:
        return tr("The operation couldn\u2019t be completed. (Brelvo.ImageExportError error 0.)");
    case Reason::imageEncodingFailed:
        return tr("The operation couldn\u2019t be completed. (Brelvo.ImageExportError error 1.)");
    case Reason::renderFailed:
        return renderError ? renderError->description() : QString();
    case Reason::writeFailed:
        return tr("The file \u201c%1\u201d couldn\u2019t be saved: %2")
            .arg(QFileInfo(path).fileName(), detail);
    }
    return {};
}

ImageExporter::ImageExporter(SlideRenderer renderer)
    : m_renderer(std::move(renderer))
{}

QString ImageExporter::normalizedBasename(const QString& text)
{
    const QString lower = text.toLower();
    QStringList pieces;
    QString piece;
    for (const char32_t c : lower.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing ||
                          category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        if (QChar::isLetterOrNumber(c) || mark) {
            piece += QString::fromUcs4(&c, 1);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    const QString joined = pieces.join(u'-');
    return joined.isEmpty() ? QStringLiteral("carousel") : joined;
}

Expected<QByteArray, ImageExportError>
ImageExporter::encodedData(const QImage& image, ImageExportFormat format, double jpegQuality)
{
    if (image.isNull())
        return Unexpected(encodingFailed());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == ImageExportFormat::png ? "png" : "jpeg");
    if (format == ImageExportFormat::jpeg) {
        const double quality = std::clamp(std::isnan(jpegQuality) ? 0.0 : jpegQuality, 0.0, 1.0);
        writer.setQuality(int(std::round(quality * 100)));
    }
    if (!writer.write(image) || bytes.isEmpty())
        return Unexpected(encodingFailed());
    return bytes;
}

Expected<CarouselImageExportResult, ImageExportError>
ImageExporter::exportProject(const Project& project, const QString& directory,
                             const std::optional<QString>& basename,
                             std::optional<ImageExportFormat> format,
                             const ImageExportProgressHandler& progressHandler) const
{
    const ImageExportFormat chosen = format.value_or(project.exportFormat);
    const QString stem = normalizedBasename(basename.value_or(project.title));
    const QString ext = extension(chosen);
    const auto report = [&](auto make) {
        if (progressHandler)
            progressHandler(make());
    };
    report([] {
        return ImageExportProgress::make(tr("Preparing carousel export..."), tr("Preparing images"),
                                         0);
    });

    const RenderOptions options =
        RenderOptions::forExport(project.resolution.width, project.resolution.height);
    // Frames are encoded while later ones render; the files are written once all are rendered.
    OrderedEncoder encoder(chosen, project.jpegQuality);
    QList<qint64> globalIndexes;
    const auto rendered = m_renderer.forEachCarouselFrame(
        project, options,
        [&](RenderedCarouselFrame&& frame) {
            globalIndexes.append(frame.globalIndex);
            encoder.submit(std::move(frame.image));
            return true;
        },
        [&](const RenderedCarouselProgress& progress) {
            report([&] {
                const qint64 c = progress.completedFrames;
                const qint64 t = progress.totalFrames;
                const double fraction =
                    t >= 1 ? 0.85 * std::clamp(double(c) / double(t), 0.0, 1.0) : 0.0;
                return ImageExportProgress::make(tr("Rendering image %1 of %2...").arg(c).arg(t),
                                                 tr("%1 of %2 images rendered").arg(c).arg(t), c, t,
                                                 fraction);
            });
        });
    if (!rendered) {
        ImageExportError error;
        error.reason = ImageExportError::Reason::renderFailed;
        error.renderError = rendered.error();
        return Unexpected(error);
    }
    if (globalIndexes.isEmpty())
        return Unexpected(encodingFailed());
    const qint64 total = globalIndexes.size();

    CarouselImageExportResult result;
    result.directoryURL = directory;
    for (qsizetype i = 0; i < globalIndexes.size(); ++i) {
        const QString name = stem + u'-' + twoDigits(globalIndexes.at(i) + 1) + u'.' + ext;
        const QString path = QDir(directory).filePath(name);
        auto bytes = encoder.take(i);
        if (!bytes)
            return Unexpected(bytes.error());
        if (auto written = writeAtomically(path, *bytes); !written)
            return Unexpected(written.error());
        result.fileURLs.append(path);
        const qint64 n = result.fileURLs.size();
        report([&] {
            return ImageExportProgress::make(tr("Writing image %1 of %2...").arg(n).arg(total),
                                             tr("%1 of %2 image files written").arg(n).arg(total),
                                             n, total, 0.85 + 0.15 * double(n) / double(total));
        });
    }
    const qint64 n = result.fileURLs.size();
    report([&] {
        return ImageExportProgress::make(tr("Carousel export complete."),
                                         tr("%1 image files written").arg(n), n, n, 1.0);
    });
    return result;
}

Expected<ImageExportResult, ImageExportError>
ImageExporter::exportSlide(const QString& slideId, const Project& project,
                           const QString& destination,
                           std::optional<ImageExportFormat> format) const
{
    const Slide* slide = nullptr;
    for (const Slide& candidate : project.slides) {
        if (candidate.id == slideId) {
            slide = &candidate;
            break;
        }
    }
    if (!slide) {
        ImageExportError error;
        error.reason = ImageExportError::Reason::slideNotFound;
        error.slideId = slideId;
        return Unexpected(error);
    }
    const ImageExportFormat chosen = format.value_or(project.exportFormat);
    auto panels = m_renderer.renderSlide(
        *slide, project,
        RenderOptions::forExport(project.resolution.width, project.resolution.height));
    if (!panels) {
        ImageExportError error;
        error.reason = ImageExportError::Reason::renderFailed;
        error.renderError = panels.error();
        return Unexpected(error);
    }
    if (panels->isEmpty())
        return Unexpected(encodingFailed());

    const QFileInfo chosenFile(destination);
    const QString suffix = chosenFile.suffix();
    for (const RenderedPanel& panel : *panels) {
        QString path = destination;
        if (panels->size() != 1 && panel.index != 0) {
            path = chosenFile.dir().filePath(chosenFile.completeBaseName() + u'-' +
                                             twoDigits(panel.index + 1) +
                                             (suffix.isEmpty() ? QString() : u'.' + suffix));
        }
        auto bytes = encodedData(panel.image, chosen, project.jpegQuality);
        if (!bytes)
            return Unexpected(bytes.error());
        if (auto written = writeAtomically(path, *bytes); !written)
            return Unexpected(written.error());
    }
    return ImageExportResult{destination, panels->size()};
}
