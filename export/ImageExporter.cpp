/*
 * Turns a project into PNG or JPEG files, either the whole carousel as numbered files or the
 * panels of one slide under a chosen name. In both cases a picture goes from the renderer through
 * encodedData() into StagedFile::write(), and commit() then renames the staged file to its final
 * name. The carousel path renders, encodes and stages in parallel jobs and commits only after all
 * of them have succeeded, while the single-slide path stages and commits panel by panel. Failures
 * come back as ImageExportError values, and description() picks the sentence for the user from the
 * fields they carry.
 */
#include "export/ImageExporter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <semaphore>
#include <unistd.h>
#include <utility>
#include <vector>

#include "export/ExportCacheBudget.h"
#include "export/ExportStaging.h"
#include "export/FileNameBytes.h"
#include "model/OrderedWork.h"
#include "model/ThreadBudget.h"
#include "rendering/RenderBitmap.h"

namespace {

// The series names its files "<stem>-NN.jpg"; they, and the suggested names of the other
// exports, stay within one file name.
constexpr qsizetype kMaxStemBytes = 200;

// Free functions have no tr() of their own, so the context is fixed here. All texts in this file
// are looked up under that one context, and renaming it would lose their translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("ImageExporter", text);
}

QString extension(ImageExportFormat format)
{
    return format == ImageExportFormat::png ? QStringLiteral("png") : QStringLiteral("jpg");
}

// Two is the least width, not a limit: 7 gives "07", 99 stays "99" and 123 stays "123", so long
// series keep distinct names.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Takes the errno as an argument, so the caller has to read it before another call can change it.
// The number is kept beside its text because the user's message is chosen by the number.
ImageExportError writeFailed(const QString& path, int error)
{
    ImageExportError failure;
    failure.reason = ImageExportError::Reason::writeFailed;
    failure.path = path;
    failure.detail = QString::fromLocal8Bit(std::strerror(error));
    failure.systemError = error;
    return failure;
}

// A file's bytes written and flushed to disk under a short hidden name beside it, so that the
// slow part of an atomic write runs while later images render; commit() moves it into place in
// one step. Dropped without a commit, the hidden file is removed; left by a killed export, the
// next export into the folder removes it. Like QSaveFile, a link is written through and a
// replaced file keeps its permissions.
class StagedFile
{
public:
    StagedFile() = default;
    // Starts from empty strings and swaps, so the source ends up with an empty m_staged and its
    // destructor removes nothing. Copying the strings instead would let two objects unlink the
    // same file.
    StagedFile(StagedFile&& other) noexcept { *this = std::move(other); }
    StagedFile& operator=(StagedFile&& other) noexcept
    {
        std::swap(m_path, other.m_path);
        std::swap(m_target, other.m_target);
        std::swap(m_staged, other.m_staged);
        return *this;
    }
    ~StagedFile()
    {
        // An empty m_staged means there is nothing to clean up: the object was never filled, was
        // moved from, or has been committed.
        if (!m_staged.isEmpty())
            ::unlink(QFile::encodeName(m_staged).constData());
    }

    // On success the bytes are on disk under the staged name and the target is still untouched. On
    // failure the returned error names the path that was asked for, not the hidden one.
    static Expected<StagedFile, ImageExportError> write(ExportStaging& staging, const QString& path,
                                                        const QByteArray& bytes)
    {
        StagedFile file;
        file.m_path = path;
        auto created = staging.replacing(path, QString());
        if (!created)
            return Unexpected(writeFailed(path, created.error()));
        // Set before the first byte is written, so that each early return below lets the
        // destructor remove the partly written file.
        file.m_target = created->target;
        file.m_staged = created->path;
        const int descriptor = created->file.get();
        // write() may take fewer bytes than it is given, so the loop goes on from where the last
        // call stopped. Empty input skips it and leaves an empty staged file.
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
            // A signal interrupted the call before anything was written; this is no failure, and
            // the same bytes are tried again.
            if (n < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno and would repeat without end, so it is reported as an
            // input/output error.
            if (n <= 0)
                return Unexpected(writeFailed(path, n < 0 ? errno : EIO));
            done += n;
        }
        // The flush comes before the rename in commit(), as otherwise a crash could leave the
        // final name on a file whose bytes never reached the disk. close() is checked too, since
        // some file systems report a failed write only there. release() gives up ownership first,
        // so the descriptor is not closed a second time.
        if (::fsync(descriptor) != 0 || ::close(created->file.release()) != 0)
            return Unexpected(writeFailed(path, errno));
        return file;
    }

    Expected<void, ImageExportError> commit()
    {
        // rename() replaces an existing target in one step, so a reader sees either the old file
        // or the whole new one. If it fails, m_staged stays set and the destructor removes the
        // staged file.
        if (::rename(QFile::encodeName(m_staged).constData(),
                     QFile::encodeName(m_target).constData()) != 0)
            return Unexpected(writeFailed(m_path, errno));
        // The staged name no longer exists, and clearing it turns the destructor into a no-op.
        m_staged.clear();
        return {};
    }

private:
    QString m_path;   // as asked for, for messages
    QString m_target; // where the bytes go
    QString m_staged;
};

// Without a path the error means that there was nothing to export; callers that know which file
// was being made have to pass its path to get the message about that file.
ImageExportError encodingFailed(const QString& path = {})
{
    ImageExportError error;
    error.reason = ImageExportError::Reason::imageEncodingFailed;
    error.path = path;
    return error;
}

ImageExportError cancelled()
{
    ImageExportError error;
    error.reason = ImageExportError::Reason::cancelled;
    return error;
}

// What went wrong in writing a file, and what the user can do about it.
QString writeFailureText(const QString& path, int systemError, const QString& detail)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    const QString folder = file.dir().dirName();
    // Codes that call for the same remedy share one sentence, such as a full disk and a used-up
    // quota. A code without its own remedy leaves the switch for the general sentence below.
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return tr("\u201c%1\u201d could not be saved because the disk is full. Free some space or "
                  "choose another folder, then export again.")
            .arg(name);
    case EACCES:
    case EPERM:
        return tr("\u201c%1\u201d could not be saved because Brelvo may not write in the folder "
                  "\u201c%2\u201d. Choose another folder, or allow writing in this one.")
            .arg(name, folder);
    case EROFS:
        return tr("\u201c%1\u201d could not be saved because the folder \u201c%2\u201d is on a "
                  "read-only disk. Choose another folder.")
            .arg(name, folder);
    case ENOENT:
    case ENOTDIR:
        return tr("The folder \u201c%1\u201d is no longer there. Choose another folder and export "
                  "again.")
            .arg(folder);
    case ENAMETOOLONG:
        return tr("\u201c%1\u201d could not be saved because its name is too long for this disk. "
                  "Choose a shorter name and export again.")
            .arg(name);
    case EISDIR:
        return tr("\u201c%1\u201d could not be saved because a folder of that name is in the way. "
                  "Rename or remove that folder, or choose another one.")
            .arg(name);
    case EIO:
        return tr("\u201c%1\u201d could not be saved because the disk reported an error. Check "
                  "the disk, or choose another folder.")
            .arg(name);
    default:
        break;
    }
    const QString reason = detail.isEmpty() ? tr("the file system refused it") : detail;
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a file name that itself contains "%2" would have the reason put inside it.
    return tr("\u201c%1\u201d could not be saved (%2). Check that the folder can be written and "
              "has free space, then export again.")
        .arg(name, reason);
}

} // namespace

ImageExportProgress ImageExportProgress::make(QString message, QString detail,
                                              qint64 completedImages,
                                              std::optional<qint64> totalImages,
                                              std::optional<double> fractionCompleted)
{
    // NaN is replaced first because std::clamp compares with < and would hand it back unchanged. A
    // missing fraction stays missing and is not turned into 0.
    if (fractionCompleted)
        fractionCompleted =
            std::clamp(std::isnan(*fractionCompleted) ? 0.0 : *fractionCompleted, 0.0, 1.0);
    return {std::move(message), std::move(detail), completedImages, totalImages, fractionCompleted};
}

QString ImageExportError::description() const
{
    switch (reason) {
    case Reason::slideNotFound:
        return tr("The slide to export is no longer in the project. Select a slide and export "
                  "again.");
    // Three cases share this reason and are told apart by the fields that are filled: a slide id
    // without a path is a slide without panels, neither one is an empty carousel, and a path is a
    // picture that could not be encoded.
    case Reason::imageEncodingFailed: {
        if (path.isEmpty() && !slideId.isEmpty())
            return tr("The slide has no panels to export. Check its layout, then export again.");
        if (path.isEmpty())
            return tr("There is nothing to export: the carousel has no slides. Add a slide, then "
                      "export again.");
        // The error does not carry the format, so the file's suffix decides which of the two
        // formats is offered as the way out.
        const bool png = QFileInfo(path).suffix().compare(u"png", Qt::CaseInsensitive) == 0;
        return png ? tr("\u201c%1\u201d could not be made into a PNG image. Export it as JPEG, or "
                        "at a smaller export size.")
                         .arg(QFileInfo(path).fileName())
                   : tr("\u201c%1\u201d could not be made into a JPEG image. Export it as PNG, or "
                        "at a smaller export size.")
                         .arg(QFileInfo(path).fileName());
    }
    case Reason::renderFailed: {
        const QString why = renderError ? renderError->description()
                                        : tr("Brelvo ran out of memory or met damaged media.");
        // The reason is put in last, so percent signs within it are not taken for places to fill.
        // Numbers count from 1, which leaves 0 free to mean that the slide's number is not known.
        return slideNumber > 0 ? tr("Slide %1 could not be drawn. %2").arg(slideNumber).arg(why)
                               : tr("The slide could not be drawn. %1").arg(why);
    }
    case Reason::writeFailed:
        return writeFailureText(path, systemError, detail);
    case Reason::cancelled:
        return tr("The export was stopped. No image files were written.");
    }
    return {};
}

ImageExporter::ImageExporter(SlideRenderer renderer)
    : m_renderer(std::move(renderer))
{}

// Keeps runs of letters, digits and combining marks in lower case and joins them with single
// hyphens: "My Trip: Day 2!" becomes "my-trip-day-2". Separators at the start, at the end or in a
// row add nothing, because only non-empty pieces are collected.
QString ImageExporter::normalizedBasename(const QString& text)
{
    const QString lower = text.toLower();
    QStringList pieces;
    QString piece;
    // Goes by code points rather than by QChar, so that a letter outside the basic plane is
    // classified as one character and not as two surrogate halves.
    for (const char32_t c : lower.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing ||
                          category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        // Marks count as part of a word; an accent stored apart from its letter would otherwise
        // split the word in two.
        if (QChar::isLetterOrNumber(c) || mark) {
            piece += QString::fromUcs4(&c, 1);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    // The cut can fall right after a hyphen, and the loop below takes that hyphen off so that the
    // file name does not get two in a row. With 200 bytes for the stem, "-01.jpg" adds 7 and the
    // name stays below the 255 of one file name.
    QString joined = FileNameBytes::truncated(pieces.join(u'-'), kMaxStemBytes);
    while (joined.endsWith(u'-'))
        joined.chop(1);
    // A title made only of punctuation or emoji leaves no pieces, and the files still need a name.
    return joined.isEmpty() ? QStringLiteral("carousel") : joined;
}

// Works on its arguments alone and shares no state between calls, so the export jobs can run it
// side by side. Its errors have no path; both exports replace them with one that names the file.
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
        // Maps 0...1 to the writer's 0...100, so 0.85 becomes 85. NaN counts as 0, since
        // std::clamp would pass it on and converting it to int is undefined.
        const double quality = std::clamp(std::isnan(jpegQuality) ? 0.0 : jpegQuality, 0.0, 1.0);
        writer.setQuality(int(std::round(quality * 100)));
    }
    // Output without any bytes counts as a failure as well, so an empty image file is never
    // staged.
    if (!writer.write(image) || bytes.isEmpty())
        return Unexpected(encodingFailed());
    return bytes;
}

Expected<CarouselImageExportResult, ImageExportError> ImageExporter::exportProject(
    const Project& project, const QString& directory, const std::optional<QString>& basename,
    std::optional<ImageExportFormat> format, const ImageExportProgressHandler& progressHandler,
    std::stop_token stop) const
{
    // Declared first, so it runs once the pictures and staged files below are gone.
    const RenderBitmap::IdleMemoryReturn idleMemory;
    const ImageExportFormat chosen = format.value_or(project.exportFormat);
    const QString stem = normalizedBasename(basename.value_or(project.title));
    const QString ext = extension(chosen);
    // Takes a function that builds the progress rather than the progress itself, so without a
    // handler no texts are translated or put together.
    const auto report = [&](auto make) {
        if (progressHandler)
            progressHandler(make());
    };
    // The number of images is not known yet, so neither a total nor a fraction is given.
    report([] {
        return ImageExportProgress::make(tr("Preparing carousel export..."), tr("Preparing images"),
                                         0);
    });

    const RenderOptions options =
        RenderOptions::forExport(project.resolution.width, project.resolution.height);
    const ExportCacheBudget cacheBudget(project.resolution.width, project.resolution.height,
                                        ExportCacheBudget::Media::usual);
    // The number in the name is the panel's place in the whole carousel, from 1: index 0 gives
    // "<stem>-01.jpg". Jobs, results and error messages all take their path from here and so
    // agree.
    const auto pathOf = [&](qint64 globalIndex) {
        return QDir(directory).filePath(stem + u'-' + twoDigits(globalIndex + 1) + u'.' + ext);
    };
    // Each job renders a frame, encodes it and stages its file on disk, so no image waits
    // between rendering and encoding; the files come into place once all are staged, so a
    // failed render leaves none.
    const QList<RenderedCarouselFrame> frames = m_renderer.carouselFrames(project);
    const qint64 totalFrames = frames.size();
    // Declared before the staged files, so its marks of them as in use go after them.
    ExportStaging staging;
    // Owns the staged files until they are committed. Every return before that destroys the
    // vector, and with it the hidden files.
    std::vector<StagedFile> stagedFiles;
    stagedFiles.reserve(size_t(frames.size()));
    const int threads = ThreadBudget::threads(ThreadUse::imageExport);
    // The thread beyond the cores only renders while another waits for its file to reach the
    // disk, so no more pictures are held at once than there are cores.
    std::counting_semaphore<> drawing(ThreadBudget::threads(ThreadUse::imageDrawing));
    // The first function is the job and the second takes its result. Jobs only read the frames and
    // meet in the semaphore and the staging object; the list of staged files is touched by the
    // second function alone.
    const auto staged = runOrdered<StagedFile, ImageExportError>(
        frames.size(), threads, 2 * threads,
        [&](qsizetype index) -> Expected<StagedFile, ImageExportError> {
            const RenderedCarouselFrame& frame = frames.at(index);
            if (stop.stop_requested())
                return Unexpected(cancelled());
            drawing.acquire();
            // Gives the drawing place back on every way out of the job, including the early
            // returns. The flag makes now() work once, so the destructor does not release a second
            // time and let in more drawings than planned.
            struct Release
            {
                std::counting_semaphore<>& semaphore;
                bool held = true;
                void now()
                {
                    if (std::exchange(held, false))
                        semaphore.release();
                }
                ~Release() { now(); }
            } release{drawing};
            // Checked again because the wait for a drawing place can be long, and a stop during it
            // should not start another render.
            if (stop.stop_requested())
                return Unexpected(cancelled());
            auto image = m_renderer.renderCarouselFrame(project, options, frame);
            if (!image) {
                ImageExportError error;
                error.reason = ImageExportError::Reason::renderFailed;
                error.renderError = image.error();
                // The slide index counts from 0, while the message shows slides from 1.
                error.slideNumber = frame.slideIndex + 1;
                return Unexpected(error);
            }
            if (stop.stop_requested())
                return Unexpected(cancelled());
            auto encoded = encodedData(*image, chosen, project.jpegQuality);
            // Has to come before release.now(): the pixels must be gone when the next job is let
            // in, or more pictures would be held than there are drawing places.
            image = QImage(); // the bytes are all that is kept
            if (!encoded)
                return Unexpected(encodingFailed(pathOf(frame.globalIndex)));
            // From here the job only waits for the disk, so another one may draw meanwhile.
            release.now();
            return StagedFile::write(staging, pathOf(frame.globalIndex), *encoded);
        },
        [&](qsizetype index, StagedFile&& file) {
            // The commit loop pairs stagedFiles[i] with frame i, so it depends on the results
            // arriving here in index order.
            stagedFiles.push_back(std::move(file));
            report([&] {
                const qint64 c = index + 1;
                const qint64 t = totalFrames;
                // Rendering takes the first 85% of the bar and writing the rest: 3 of 10 images
                // give 0.85 * 0.3 = 0.255.
                const double fraction = 0.85 * std::clamp(double(c) / double(t), 0.0, 1.0);
                return ImageExportProgress::make(tr("Rendering image %1 of %2...").arg(c).arg(t),
                                                 tr("%1 of %2 images rendered").arg(c).arg(t), c, t,
                                                 fraction);
            });
            return !stop.stop_requested();
        });
    if (!staged)
        return Unexpected(staged.error());
    // The last look at the stop token. Once the first file is renamed the export runs to its end,
    // which is why a cancelled export can say that no image files were written.
    if (stop.stop_requested())
        return Unexpected(cancelled());
    // No path and no slide id, which description() reads as a carousel without slides. Below this
    // point there is at least one frame, so the divisions by total and the use of the last file
    // are valid.
    if (frames.isEmpty())
        return Unexpected(encodingFailed());
    const qint64 total = frames.size();

    CarouselImageExportResult result;
    result.directoryURL = directory;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (auto written = stagedFiles[size_t(i)].commit(); !written)
            return Unexpected(written.error());
        result.fileURLs.append(pathOf(frames.at(i).globalIndex));
        const qint64 n = result.fileURLs.size();
        // The count stays the rendered one, so that it agrees with the share shown beside it.
        report([&] {
            // Continues from the 0.85 that rendering ended on: with 5 of 10 files in place the
            // fraction is 0.85 + 0.15 * 0.5 = 0.925.
            return ImageExportProgress::make(tr("Writing image %1 of %2...").arg(n).arg(total),
                                             tr("%1 of %2 images rendered").arg(total).arg(total),
                                             total, total, 0.85 + 0.15 * double(n) / double(total));
        });
    }
    // Runs once, after the last rename, for all the files. A result other than 0 is an errno, and
    // it is reported against the last file written.
    if (const int error = staging.syncFolders())
        return Unexpected(writeFailed(result.fileURLs.last(), error));
    const qint64 n = result.fileURLs.size();
    report([&] {
        return ImageExportProgress::make(tr("Carousel export complete."),
                                         tr("%1 image files written").arg(n), n, n, 1.0);
    });
    return result;
}

// Renders all panels of the slide before the first file is written, so a failed render leaves the
// folder untouched. The format comes from the argument or the project, not from the destination's
// suffix.
Expected<ImageExportResult, ImageExportError>
ImageExporter::exportSlide(const QString& slideId, const Project& project,
                           const QString& destination,
                           std::optional<ImageExportFormat> format) const
{
    // The number is counted along with the search because a render error has to name the slide by
    // its place in the project.
    const Slide* slide = nullptr;
    qint64 slideNumber = 0;
    for (const Slide& candidate : project.slides) {
        ++slideNumber;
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
        error.slideNumber = slideNumber;
        return Unexpected(error);
    }
    if (panels->isEmpty()) {
        // The slide id is what separates this error from that of an empty carousel in
        // description().
        ImageExportError error = encodingFailed();
        error.slideId = slideId;
        return Unexpected(error);
    }

    const QFileInfo chosenFile(destination);
    const QString suffix = chosenFile.suffix();
    ExportStaging staging;
    for (const RenderedPanel& panel : *panels) {
        QString path = destination;
        // The first panel keeps the chosen name as it is, and the later ones get their number
        // before the suffix: three panels saved to "post.png" become "post.png", "post-02.png" and
        // "post-03.png".
        if (panels->size() != 1 && panel.index != 0) {
            // A chosen name near the disk's limit leaves no room for the panel number: the
            // stem gives way, cut between two characters, so every panel is still written.
            const QString tail =
                u'-' + twoDigits(panel.index + 1) + (suffix.isEmpty() ? QString() : u'.' + suffix);
            // The tail is measured first and the stem gets what is left: "-02.png" takes 7 bytes,
            // which leaves 248. Only the last suffix is split off, so "a.b.png" has the stem
            // "a.b".
            const QString stem = FileNameBytes::truncated(chosenFile.completeBaseName(),
                                                          FileNameBytes::kMaxNameBytes -
                                                              FileNameBytes::byteCount(tail));
            path = chosenFile.dir().filePath(stem + tail);
        }
        auto bytes = encodedData(panel.image, chosen, project.jpegQuality);
        if (!bytes)
            return Unexpected(encodingFailed(path));
        auto staged = StagedFile::write(staging, path, *bytes);
        if (!staged)
            return Unexpected(staged.error());
        // Committed before the next panel is encoded, so only one encoded file is held at a time.
        if (auto written = staged->commit(); !written)
            return Unexpected(written.error());
    }
    if (const int error = staging.syncFolders())
        return Unexpected(writeFailed(destination, error));
    return ImageExportResult{destination, panels->size()};
}
