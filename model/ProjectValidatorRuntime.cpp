/*
 * Walks a project envelope and appends warnings and errors to a findings list that the caller
 * owns, without clearing or reading what is already there. An index from asset id to asset is
 * built first, because the slide checks resolve their references through it. Project size comes
 * next, then the source of each asset, then each slide with its background, cells, shape overlays
 * and media overlays. A reference that resolves to no asset yields no finding from these checks,
 * so they judge only assets that exist.
 */
#include <QHash>
#include <QUrl>

#include "model/ProjectEnvelope.h"
#include "model/ProjectValidatorPasses.h"

namespace {

using Findings = QList<ProjectValidationDiagnostic>;

void appendWarning(Findings& findings, QString path, QString message)
{
    // The last field holds the error to throw; a warning has none, so it is left empty.
    findings.append(
        {ProjectValidationSeverity::warning, std::move(path), std::move(message), std::nullopt});
}

// A runtime error is thrown by validate() as invalidValue with the lower-case reason, while the
// finding shows the sentence.
void appendError(Findings& findings, const QString& path, QString message, QString reason)
{
    // The path goes into both the finding and its error, which is why it is taken by reference and
    // not moved as in appendWarning.
    findings.append({ProjectValidationSeverity::error, path, std::move(message),
                     ProjectValidationError::invalidValue(path, std::move(reason))});
}

// The field brings its own leading dot: prefix "state.project", field ".slides" and index 2 give
// "state.project.slides[2]".
QString indexed(const QString& prefix, QLatin1String field, qsizetype index)
{
    return prefix + field + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// The lower-cased scheme when the text parses as a URL that has one.
std::optional<QString> urlScheme(const QString& text)
{
    const QUrl url(text);
    // A relative path such as "media/a.jpg" is a valid QUrl with an empty scheme, so validity
    // alone would not tell a path from a URL.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url.scheme().toLower();
}

void appendSourcePolicy(const AssetSource& source, const QString& path, Findings& findings)
{
    // There is no default branch, so a new source kind needs its own case here or it passes
    // without a finding.
    switch (source.kind) {
    case AssetSource::Kind::fileReference: {
        const std::optional<QString> scheme = urlScheme(source.value);
        // Text without a scheme counts as a plain path and goes on to the slash test. The two
        // tests are chained, so one reference gives at most one finding.
        if (scheme && *scheme != QLatin1String("file")) {
            appendError(
                findings, path,
                QStringLiteral("File references must be local file paths, not remote URL schemes."),
                QStringLiteral("file references must be local file paths, not remote URL schemes"));
        } else if (source.value.startsWith(QLatin1Char('/'))) {
            appendWarning(findings, path,
                          QStringLiteral("Absolute file references are local-only. Materialize the "
                                         "asset into the project package before sharing or "
                                         "exporting from another machine."));
        }
        return;
    }
    case AssetSource::Kind::remoteURL:
        // An empty optional compares unequal to any string, so text that does not parse as a URL
        // passes here. The scheme arrives lower-cased, so "HTTP" is matched too, while https gives
        // no warning.
        if (urlScheme(source.value) == QStringLiteral("http"))
            appendWarning(findings, path,
                          QStringLiteral("HTTP remote media is supported for import compatibility, "
                                         "but project packages should materialize it as managed "
                                         "media before distribution."));
        return;
    case AssetSource::Kind::embeddedDataURL:
    case AssetSource::Kind::managedFile:
        return;
    }
}

// A null asset, meaning an id that was not found, is accepted silently; callers may pass the
// lookup result straight in.
void appendStillImageTest(const Asset* asset, const QString& path, Findings& findings)
{
    if (asset && asset->mediaType == MediaType::video)
        appendError(findings, path,
                    QStringLiteral("Still-image slots cannot reference video assets."),
                    QStringLiteral("still-image slots cannot reference video assets"));
}

} // namespace

namespace ProjectValidatorPasses {

void appendRuntimeDiagnostics(const ProjectEnvelope& envelope, Findings& findings)
{
    const Project& project = envelope.state.project;

    // With repeated ids the first asset wins; the structural pass reports the repetition.
    QHash<QString, const Asset*> assetsById;
    assetsById.reserve(project.assets.size());
    for (const Asset& asset : project.assets) {
        // QHash::insert replaces the value of an existing key, so without this test the last
        // duplicate would win. The stored pointers refer to elements of project.assets and hold
        // only while that list stays unchanged.
        if (!assetsById.contains(asset.id))
            assetsById.insert(asset.id, &asset);
    }
    // Gives null for an unknown id, and value() does not add an entry to the index.
    const auto assetNamed = [&](const QString& id) { return assetsById.value(id, nullptr); };

    // The limit itself is allowed: 30 slides pass and 31 warn.
    if (project.slides.size() > 30)
        appendWarning(findings, QStringLiteral("state.project.slides"),
                      QStringLiteral("Project contains %1 slides. 20 slides is the "
                                     "high-realistic gate and 30 slides is the stress profile; "
                                     "consider splitting larger exports.")
                          .arg(project.slides.size()));
    // As with slides, exactly 500 assets give no warning.
    if (project.assets.size() > 500)
        appendWarning(findings, QStringLiteral("state.project.assets"),
                      QStringLiteral("Project contains %1 assets. Consider removing unused "
                                     "assets before preview or export.")
                          .arg(project.assets.size()));

    // Goes by position and not through the index, so assets with a repeated id are each checked
    // and reported under their own path, such as "state.project.assets[0].source".
    for (qsizetype i = 0; i < project.assets.size(); ++i)
        appendSourcePolicy(project.assets[i].source,
                           indexed(QStringLiteral("state.project"), QLatin1String(".assets"), i) +
                               QLatin1String(".source"),
                           findings);

    for (qsizetype i = 0; i < project.slides.size(); ++i) {
        const Slide& slide = project.slides[i];
        const QString path = indexed(QStringLiteral("state.project"), QLatin1String(".slides"), i);
        if (slide.assetId) {
            const Asset* asset = assetNamed(*slide.assetId);
            appendStillImageTest(asset, path + QLatin1String(".assetId"), findings);
            // Either kind of metadata satisfies the check. The asset must have been found, so a
            // stock slide with no asset or an unknown one gets no warning here.
            if (slide.sourceType == SlideSourceType::stock && asset && !asset->providerMetadata &&
                !asset->giphyMetadata)
                appendWarning(findings, path + QLatin1String(".sourceType"),
                              QStringLiteral("Slide is marked as stock, but the referenced asset "
                                             "has no provider attribution metadata."));
        }
        // The background is tested independently of the slide's own asset, so a slide can report
        // both.
        if (const std::optional<QString> backgroundAsset = slide.background.assetId())
            appendStillImageTest(assetNamed(*backgroundAsset), path + QLatin1String(".background"),
                                 findings);
        for (qsizetype j = 0; j < slide.cells.size(); ++j) {
            if (const std::optional<QString>& assetId = slide.cells[j].assetId)
                appendStillImageTest(assetNamed(*assetId),
                                     indexed(path, QLatin1String(".cells"), j) +
                                         QLatin1String(".assetId"),
                                     findings);
        }
        for (qsizetype j = 0; j < slide.shapeOverlays.size(); ++j) {
            const ShapeOverlay& shape = slide.shapeOverlays[j];
            // A fillAssetId left on a shape with another fill mode is ignored.
            if (shape.fillMode != ShapeOverlayFillMode::image)
                continue;
            const QString fillPath =
                indexed(path, QLatin1String(".shapeOverlays"), j) + QLatin1String(".fillAssetId");
            // Having no fill asset id is an error, whereas an id that matches no asset passes
            // through the null case of appendStillImageTest.
            if (shape.fillAssetId)
                appendStillImageTest(assetNamed(*shape.fillAssetId), fillPath, findings);
            else
                appendError(findings, fillPath,
                            QStringLiteral("Image-filled shapes must reference an image asset."),
                            QStringLiteral("image-filled shapes must reference an image asset"));
        }
        for (qsizetype j = 0; j < slide.mediaOverlays.size(); ++j) {
            const MediaOverlay& overlay = slide.mediaOverlays[j];
            const Asset* asset = assetNamed(overlay.assetId);
            const bool animated =
                overlay.kind == MediaOverlayKind::gif || overlay.kind == MediaOverlayKind::sticker;
            // Only giphyMetadata counts here; unlike the stock check above, providerMetadata does
            // not satisfy it. Overlays of other kinds are skipped.
            if (asset && animated && !asset->giphyMetadata)
                appendWarning(findings,
                              indexed(path, QLatin1String(".mediaOverlays"), j) +
                                  QLatin1String(".assetId"),
                              QStringLiteral("Animated overlays should preserve GIPHY or "
                                             "animated-media metadata so attribution and frame "
                                             "handling remain deterministic."));
        }
    }
}

} // namespace ProjectValidatorPasses
